#include "env_flow.h"
#include "fake_env_store.h"
#include "utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace envedit {
namespace {

using testing::FakeEnvStore;
using Value = FakeEnvStore::Value;

// The turn is held from before the first open to after the last close.
const std::vector<std::string> kOpenAll = {
    "begin turn",   "open SYSTEM",          "open CurrentControlSet",
    "open Control", "open Session Manager", "open Environment"};
const std::vector<std::string> kCloseAll = {"close Environment", "close Session Manager",
                                            "close Control",     "close CurrentControlSet",
                                            "close SYSTEM",      "end turn"};

struct Outcome {
    int status;
    std::string errors;
};

// Arguments in UTF-8 here; the program gets them as UTF-16.
Outcome run(FakeEnvStore& store, const std::vector<std::string>& args) {
    std::vector<std::u16string> wideArgs;
    for (const std::string& arg : args)
        wideArgs.push_back(utf16FromUtf8(arg));
    std::ostringstream errors;
    const int status = runEnvedit(store, wideArgs, errors);
    EXPECT_TRUE(store.allKeysClosed());
    EXPECT_TRUE(store.turnEnded());
    EXPECT_FALSE(store.calls.empty());
    if (!store.calls.empty()) {
        EXPECT_EQ(store.calls.back(), "broadcast");
    }
    return {status, errors.str()};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Entries "C:\Dir00001;C:\Dir00002;..." cut to exactly `length` characters.
std::string longPath(std::size_t length) {
    std::string text;
    for (int i = 1; text.size() < length; ++i) {
        const std::string number = std::to_string(100000 + i).substr(1);
        text += (text.empty() ? "" : ";") + std::string("C:\\Dir") + number;
    }
    text.resize(length);
    return text;
}

TEST(EnvFlow, EditsVariablesAsTheRuleSays) {
    struct Row {
        std::optional<Value> before;
        std::string value;
        std::optional<Value> after;
        const char* write; // the call that changes the registry, if any
    };
    const std::vector<Row> rows = {
        {std::nullopt, "V", FakeEnvStore::text("V"), "set"},
        {std::nullopt, "", std::nullopt, nullptr},
        {FakeEnvStore::text("A;B;C"), "B", FakeEnvStore::text("A;;C"), "set"},
        {FakeEnvStore::text("B"), "B", std::nullopt, "delete"},
        {FakeEnvStore::text(""), "", std::nullopt, "delete"},
        {FakeEnvStore::text("A;B"), "", FakeEnvStore::text("A;B"), "set"},
        {FakeEnvStore::text("AB;C"), "A", FakeEnvStore::text("AB;C;A"), "set"},
        {FakeEnvStore::text("%SystemRoot%\\system32;%SystemRoot%", kTypeExpandSz), "C:\\Tools",
         FakeEnvStore::text("%SystemRoot%\\system32;%SystemRoot%;C:\\Tools", kTypeExpandSz), "set"},
        {FakeEnvStore::text("%SystemRoot%;C:\\Tools", kTypeExpandSz), "C:\\Tools",
         FakeEnvStore::text("%SystemRoot%;", kTypeExpandSz), "set"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "before " << (row.before ? ::testing::PrintToString(*row.before) : "absent")
                     << ", value \"" << row.value << "\"");
        FakeEnvStore store;
        if (row.before) store.values["V1"] = *row.before;
        const Outcome outcome = run(store, {"V1", row.value});
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(store.value("V1"), row.after);
        std::vector<std::string> valueCalls = {"query V1"};
        if (row.before && !row.before->bytes.empty()) valueCalls.push_back("read V1");
        if (row.write) valueCalls.push_back(std::string(row.write) + " V1");
        EXPECT_EQ(store.calls,
                  concat(concat(concat(kOpenAll, valueCalls), kCloseAll), {"broadcast"}));
    }
}

TEST(EnvFlow, PairsActInOrderAndAnOddLastArgumentIsIgnored) {
    FakeEnvStore store;
    const Outcome outcome = run(store, {"P", "A", "P", "B", "P", "A", "Q"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(store.value("P"), FakeEnvStore::text(";B"));
    EXPECT_EQ(store.value("Q"), std::nullopt);
    EXPECT_EQ(store.calls, concat(concat(kOpenAll, {"query P", "set P", "query P", "read P",
                                                    "set P", "query P", "read P", "set P"}),
                                  concat(kCloseAll, {"broadcast"})));
}

TEST(EnvFlow, WithoutAPairNothingChangesAndTheChangeIsStillBroadcast) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"P"}}) {
        SCOPED_TRACE(args.size());
        FakeEnvStore store;
        store.values["P"] = FakeEnvStore::text("A");
        const Outcome outcome = run(store, args);
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(store.value("P"), FakeEnvStore::text("A"));
        EXPECT_EQ(store.calls, concat(concat(kOpenAll, kCloseAll), {"broadcast"}));
    }
}

TEST(EnvFlow, KeyThatCannotBeOpenedChangesNothingAndIsReportedForEachPair) {
    const std::vector<std::string> levels = {"SYSTEM", "CurrentControlSet", "Control",
                                             "Session Manager", "Environment"};
    std::string path = "HKEY_LOCAL_MACHINE";
    for (std::size_t failing = 0; failing < levels.size(); ++failing) {
        path += "\\" + levels[failing];
        SCOPED_TRACE(path);
        FakeEnvStore store;
        store.failOpenOf = levels[failing];
        store.values["P"] = FakeEnvStore::text("A");
        const Outcome outcome = run(store, {"P", "B", "Q", "C"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, "envedit: P: cannot open " + path + ": fake error 5\n" +
                                      "envedit: Q: cannot open " + path + ": fake error 5\n");
        EXPECT_EQ(store.value("P"), FakeEnvStore::text("A"));
        EXPECT_EQ(store.value("Q"), std::nullopt);
        // Opened up to the failing level, then closed innermost first.
        std::vector<std::string> expected(kOpenAll.begin(), kOpenAll.begin() + failing + 2);
        expected.insert(expected.end(), kCloseAll.end() - failing - 1, kCloseAll.end());
        expected.push_back("broadcast");
        EXPECT_EQ(store.calls, expected);

        // Without a pair there is nothing that failed.
        FakeEnvStore idle;
        idle.failOpenOf = levels[failing];
        const Outcome idleOutcome = run(idle, {});
        EXPECT_EQ(idleOutcome.status, kExitSuccess);
        EXPECT_EQ(idleOutcome.errors, "");
    }
}

TEST(EnvFlow, AFailedPairLeavesItsVariableAndTheOthersStillRun) {
    struct Row {
        const char* fault;
        std::optional<Value> before;
        std::string value;
        std::function<void(FakeEnvStore&)> inject;
        std::optional<Value> after;
        std::string error;
    };
    const Value path = FakeEnvStore::text("C:\\Windows;C:\\Tools");
    const Value grown = FakeEnvStore::text("C:\\Windows;C:\\Tools;C:\\More");
    const std::vector<Row> rows = {
        {"size query fails", path, "C:\\Tools",
         [](FakeEnvStore& s) { s.sizeQueryErrors["P"] = FakeEnvStore::kAccessDenied; }, path,
         "envedit: P: cannot query the variable: fake error 5\n"},
        {"read fails", path, "C:\\Tools",
         [](FakeEnvStore& s) { s.readErrors["P"] = FakeEnvStore::kAccessDenied; }, path,
         "envedit: P: cannot read the variable: fake error 5\n"},
        {"store fails", path, "C:\\New",
         [](FakeEnvStore& s) { s.setErrors["P"] = FakeEnvStore::kAccessDenied; }, path,
         "envedit: P: cannot store the new text: fake error 5\n"},
        {"delete fails", FakeEnvStore::text("C:\\Tools"), "C:\\Tools",
         [](FakeEnvStore& s) { s.deleteErrors["P"] = FakeEnvStore::kAccessDenied; },
         FakeEnvStore::text("C:\\Tools"),
         "envedit: P: cannot delete the emptied variable: fake error 5\n"},
        {"no memory for the buffer", path, "C:\\New",
         [](FakeEnvStore& s) { s.readOfThrowsBadAlloc = "P"; }, path,
         "envedit: P: left unchanged: not enough memory\n"},
        {"REG_DWORD", Value{FakeEnvStore::kTypeDword, std::string("\x01\0\0\0", 4)}, "1", nullptr,
         Value{FakeEnvStore::kTypeDword, std::string("\x01\0\0\0", 4)},
         "envedit: P: left unchanged: its registry type REG_DWORD does not hold text\n"},
        {"REG_BINARY", Value{FakeEnvStore::kTypeBinary, "AB"}, "C", nullptr,
         Value{FakeEnvStore::kTypeBinary, "AB"},
         "envedit: P: left unchanged: its registry type REG_BINARY does not hold text\n"},
        {"REG_MULTI_SZ", Value{FakeEnvStore::kTypeMultiSz, std::string("A\0B\0\0", 5)}, "B",
         nullptr, Value{FakeEnvStore::kTypeMultiSz, std::string("A\0B\0\0", 5)},
         "envedit: P: left unchanged: its registry type REG_MULTI_SZ does not hold text\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        FakeEnvStore store;
        if (row.before) store.values["P"] = *row.before;
        store.values["R"] = FakeEnvStore::text("X");
        if (row.inject) row.inject(store);
        const Outcome outcome = run(store, {"P", row.value, "Q", "x", "R", "X"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, row.error);
        EXPECT_EQ(store.value("P"), row.after);
        EXPECT_EQ(store.value("Q"), FakeEnvStore::text("x"));
        EXPECT_EQ(store.value("R"), std::nullopt);
    }
}

TEST(EnvFlow, StoredTextEndsAtItsFirstNulOrAfterItsBytes) {
    FakeEnvStore store;
    store.values["NO_NUL"] = Value{kTypeSz, FakeEnvStore::utf16Bytes("A;B")};
    store.values["INNER_NUL"] =
        Value{kTypeExpandSz, FakeEnvStore::utf16Bytes(std::string("A;B\0C;D\0", 8))};
    const Outcome outcome = run(store, {"NO_NUL", "C", "INNER_NUL", "C"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(store.value("NO_NUL"), FakeEnvStore::text("A;B;C"));
    EXPECT_EQ(store.value("INNER_NUL"), FakeEnvStore::text("A;B;C", kTypeExpandSz));
}

TEST(EnvFlow, LongTextsToggleWithoutTruncation) {
    for (const std::size_t length : {1023, 1024, 1025, 2047, 2048, 2049, 4096, 32000, 32758}) {
        SCOPED_TRACE(length);
        const std::string before = longPath(length);
        ASSERT_EQ(before.size(), length);
        FakeEnvStore store;
        store.values["PATH"] = FakeEnvStore::text(before, kTypeExpandSz);
        // In, out again, and in once more as the whole value of an absent variable.
        const Outcome outcome =
            run(store, {"PATH", "C:\\Tools", "PATH", "C:\\Tools", "NEW", before});
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(store.value("PATH"), FakeEnvStore::text(before + ";", kTypeExpandSz));
        EXPECT_EQ(store.value("NEW"), FakeEnvStore::text(before));
    }
}

TEST(EnvFlow, AppendPastTheLongestVariableIsRefused) {
    const std::string fits = longPath(kMaxVariableLength - 9);    // + ";C:\Tools" = 32767
    const std::string tooLong = longPath(kMaxVariableLength - 8); // + ";C:\Tools" = 32768
    const std::string overLimit = longPath(40000) + ";C:\\Tools";
    FakeEnvStore store;
    store.values["FITS"] = FakeEnvStore::text(fits);
    store.values["TOO_LONG"] = FakeEnvStore::text(tooLong);
    store.values["OVER"] = FakeEnvStore::text(overLimit);
    const Outcome outcome =
        run(store, {"FITS", "C:\\Tools", "TOO_LONG", "C:\\Tools", "OVER", "C:\\Tools", "NEW",
                    std::string(kMaxVariableLength + 1, 'x'), "NEW_FITS",
                    std::string(kMaxVariableLength, 'x')});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: TOO_LONG: left unchanged: appending the 8-character value would make the "
              "text 32768 characters long, more than the 32767 a variable can hold\n"
              "envedit: NEW: left unchanged: appending the 32768-character value would make the "
              "text 32768 characters long, more than the 32767 a variable can hold\n");
    EXPECT_EQ(store.value("FITS"), FakeEnvStore::text(fits + ";C:\\Tools"));
    EXPECT_EQ(store.value("TOO_LONG"), FakeEnvStore::text(tooLong));
    // Taking a value out is never refused, however long the text already is.
    EXPECT_EQ(store.value("OVER"), FakeEnvStore::text(longPath(40000) + ";"));
    EXPECT_EQ(store.value("NEW"), std::nullopt);
    EXPECT_EQ(store.value("NEW_FITS"), FakeEnvStore::text(std::string(kMaxVariableLength, 'x')));
}

TEST(EnvFlow, NamesAndTextsKeepEveryCharacter) {
    FakeEnvStore store;
    store.values["U1"] = FakeEnvStore::text("C:\\日本語;C:\\Café;C:\\Tools");
    store.values["U5"] = FakeEnvStore::text("C:\\日本;C:\\Tools", kTypeExpandSz);
    store.values["路径"] = FakeEnvStore::text("C:\\Программы;D:\\データ");
    const Outcome outcome = run(store, {"U1", "C:\\Tools", "U5", "C:\\中国", "Путь", "C:\\a",
                                        "路径", "D:\\データ", "Café", "C:\\Ünïcödé \U0001D11E"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(store.value("U1"), FakeEnvStore::text("C:\\日本語;C:\\Café;"));
    EXPECT_EQ(store.value("U5"), FakeEnvStore::text("C:\\日本;C:\\Tools;C:\\中国", kTypeExpandSz));
    EXPECT_EQ(store.value("Путь"), FakeEnvStore::text("C:\\a"));
    EXPECT_EQ(store.value("路径"), FakeEnvStore::text("C:\\Программы;"));
    EXPECT_EQ(store.value("Café"), FakeEnvStore::text("C:\\Ünïcödé \U0001D11E"));
    EXPECT_EQ(store.value("????"), std::nullopt);
}

TEST(EnvFlow, ReportLinesNameNonAsciiVariablesInUtf8) {
    FakeEnvStore store;
    store.values["Путь"] = FakeEnvStore::text("A");
    store.sizeQueryErrors["Путь"] = FakeEnvStore::kAccessDenied;
    store.values["数据"] = Value{FakeEnvStore::kTypeDword, std::string("\x01\0\0\0", 4)};
    const Outcome outcome = run(store, {"Путь", "B", "数据", "C"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: Путь: cannot query the variable: fake error 5\n"
              "envedit: 数据: left unchanged: its registry type REG_DWORD does not hold text\n");
}

TEST(EnvFlow, LengthsCountUtf16Units) {
    const std::string cjk = [] {
        std::string text;
        for (std::size_t i = 0; i < kMaxVariableLength - 9; ++i)
            text += "字";
        return text;
    }();
    const std::string nearlyFull(kMaxVariableLength - 2, 'x');
    FakeEnvStore store;
    store.values["CJK"] = FakeEnvStore::text(cjk);
    store.values["NEAR"] = FakeEnvStore::text(nearlyFull);
    store.values["NEAR2"] = FakeEnvStore::text(nearlyFull.substr(1));
    // 32,758 CJK characters (98,274 bytes of UTF-8) and ";C:\Tools" fill the variable; a
    // character outside the BMP takes two units.
    const Outcome outcome =
        run(store, {"CJK", "C:\\Tools", "NEAR", "\U0001D11E", "NEAR2", "\U0001D11E"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: NEAR: left unchanged: appending the 2-character value would make the "
              "text 32768 characters long, more than the 32767 a variable can hold\n");
    EXPECT_EQ(store.value("CJK"), FakeEnvStore::text(cjk + ";C:\\Tools"));
    EXPECT_EQ(store.value("NEAR"), FakeEnvStore::text(nearlyFull));
    EXPECT_EQ(store.value("NEAR2"), FakeEnvStore::text(nearlyFull.substr(1) + ";\U0001D11E"));
}

TEST(EnvFlow, HalfAUnitAfterTheTextIsNeverDropped) {
    FakeEnvStore store;
    const Value odd{kTypeSz, FakeEnvStore::utf16Bytes("A;B") + "C"};
    store.values["ODD"] = odd;
    // After the terminating NUL the odd byte is not part of the text.
    store.values["ODD_AFTER_NUL"] =
        Value{kTypeSz, FakeEnvStore::utf16Bytes("A;B") + std::string(2, '\0') + "C"};
    const Outcome outcome = run(store, {"ODD", "D", "ODD_AFTER_NUL", "D"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: ODD: left unchanged: its 7 stored bytes end in half a UTF-16 character\n");
    EXPECT_EQ(store.value("ODD"), odd);
    EXPECT_EQ(store.value("ODD_AFTER_NUL"), FakeEnvStore::text("A;B;D"));
}

TEST(EnvFlow, AVariableChangedBetweenMeasureAndReadIsMeasuredAgain) {
    const Value path = FakeEnvStore::text("C:\\Windows;C:\\Tools");
    struct Row {
        const char* change;
        // Runs after each successful size query of P, as another program would change it.
        std::function<void(FakeEnvStore&, int query)> changeAfterQuery;
        std::optional<Value> after;
        std::string error;
        int reads;
    };
    const std::vector<Row> rows = {
        {"grows once",
         [](FakeEnvStore& s, int query) {
             if (query == 1) s.values["P"] = FakeEnvStore::text("C:\\Windows;C:\\Tools;C:\\More");
         },
         FakeEnvStore::text("C:\\Windows;;C:\\More"), "", 2},
        {"vanishes", [](FakeEnvStore& s, int) { s.values.erase("P"); },
         FakeEnvStore::text("C:\\Tools"), "", 1},
        {"grows on every measure, one time fewer than the attempts",
         [](FakeEnvStore& s, int query) {
             if (query < kReadAttempts) s.values["P"].bytes.insert(0, "x\0", 2);
         },
         FakeEnvStore::text(std::string(kReadAttempts - 1, 'x') + "C:\\Windows;"), "",
         kReadAttempts},
        {"grows on every measure",
         [](FakeEnvStore& s, int) { s.values["P"].bytes.insert(0, "x\0", 2); },
         FakeEnvStore::text(std::string(kReadAttempts, 'x') + "C:\\Windows;C:\\Tools"),
         "envedit: P: cannot read the variable: fake error 234\n", kReadAttempts},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        FakeEnvStore store;
        store.values["P"] = path;
        int queries = 0;
        store.afterSizeQuery = [&](FakeEnvStore& self, const std::string& name) {
            if (name == "P") row.changeAfterQuery(self, ++queries);
        };
        const Outcome outcome = run(store, {"P", "C:\\Tools", "Q", "x"});
        EXPECT_EQ(outcome.status, row.error.empty() ? kExitSuccess : kExitFailure);
        EXPECT_EQ(outcome.errors, row.error);
        EXPECT_EQ(store.value("P"), row.after);
        EXPECT_EQ(store.value("Q"), FakeEnvStore::text("x"));
        EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "read P"), row.reads);
    }
}

TEST(EnvFlow, RunsTakeTurnsAndARunWithoutItsTurnChangesNothing) {
    FakeEnvStore taken;
    run(taken, {"P", "A"});
    EXPECT_EQ(taken.turnTimeoutMs, kTurnTimeoutMs);

    struct Row {
        TurnOutcome turn;
        std::string what;
    };
    const std::vector<Row> rows = {
        {TurnOutcome::TimedOut,
         "left unchanged: another program still held the fake mutex after 60 s of waiting"},
        {TurnOutcome::Failed, "cannot take the fake mutex: fake error 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeEnvStore store;
        store.turnOutcome = row.turn;
        store.values["P"] = FakeEnvStore::text("A");
        const Outcome outcome = run(store, {"P", "B", "Q", "C", "R"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, "envedit: P: " + row.what + "\nenvedit: Q: " + row.what + "\n");
        EXPECT_EQ(store.value("P"), FakeEnvStore::text("A"));
        EXPECT_EQ(store.value("Q"), std::nullopt);
        // No key is opened outside a turn, and the broadcast is still sent.
        EXPECT_EQ(store.calls, (std::vector<std::string>{"begin turn", "broadcast"}));

        FakeEnvStore idle;
        idle.turnOutcome = row.turn;
        const Outcome idleOutcome = run(idle, {"P"});
        EXPECT_EQ(idleOutcome.status, kExitSuccess);
        EXPECT_EQ(idleOutcome.errors, "");
    }
}

TEST(EnvFlow, AReportStaysOneLineWhateverTheNameHolds) {
    FakeEnvStore store;
    const std::string forged =
        "A\nenvedit: PATH: left unchanged: forged\r\x1B[2K\t\x7F\u0085\u2028Ж";
    store.sizeQueryErrors[forged] = FakeEnvStore::kAccessDenied;
    const Outcome outcome = run(store, {forged, "B"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: A\\x0Aenvedit: PATH: left unchanged: forged\\x0D\\x1B[2K\\x09\\x7F\\x85"
              "\\u2028Ж: cannot query the variable: fake error 5\n");
}

} // namespace
} // namespace envedit
