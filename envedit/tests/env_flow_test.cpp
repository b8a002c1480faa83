#include "command_line.h"
#include "env_flow.h"
#include "fake_env_store.h"
#include "message_text.h"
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
    std::string output;
    std::string errors;
};

// Arguments in UTF-8 here; the program gets them as UTF-16.
Outcome runAny(FakeEnvStore& store, const std::vector<std::string>& args) {
    std::vector<std::u16string> wideArgs;
    for (const std::string& arg : args)
        wideArgs.push_back(utf16FromUtf8(arg));
    std::ostringstream output;
    std::ostringstream errors;
    const int status = runEnvedit(store, wideArgs, output, errors);
    EXPECT_TRUE(store.allKeysClosed());
    EXPECT_TRUE(store.turnEnded());
    return {status, output.str(), errors.str()};
}

// A run of pairs: it prints nothing on stdout and ends with the broadcast.
Outcome run(FakeEnvStore& store, const std::vector<std::string>& args) {
    const Outcome outcome = runAny(store, args);
    EXPECT_EQ(outcome.output, "");
    EXPECT_FALSE(store.calls.empty());
    if (!store.calls.empty()) {
        EXPECT_EQ(store.calls.back(), "broadcast");
    }
    return outcome;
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
        {FakeEnvStore::text("A;B;C"), "B", FakeEnvStore::text("A;C"), "set"},
        {FakeEnvStore::text("B"), "B", std::nullopt, "delete"},
        {FakeEnvStore::text("A;"), "A", std::nullopt, "delete"},
        {FakeEnvStore::text("A;"), "C", FakeEnvStore::text("A;C"), "set"},
        {FakeEnvStore::text(""), "C", FakeEnvStore::text("C"), "set"},
        {FakeEnvStore::text("AB;C"), "A", FakeEnvStore::text("AB;C;A"), "set"},
        {FakeEnvStore::text("%SystemRoot%\\system32;%SystemRoot%", kTypeExpandSz), "C:\\Tools",
         FakeEnvStore::text("%SystemRoot%\\system32;%SystemRoot%;C:\\Tools", kTypeExpandSz), "set"},
        {FakeEnvStore::text("%SystemRoot%;C:\\Tools", kTypeExpandSz), "C:\\Tools",
         FakeEnvStore::text("%SystemRoot%", kTypeExpandSz), "set"},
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

TEST(EnvFlow, PairsActInOrder) {
    FakeEnvStore store;
    const Outcome outcome = run(store, {"P", "A", "P", "B", "P", "A"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(store.value("P"), FakeEnvStore::text("B"));
    EXPECT_EQ(store.calls, concat(concat(kOpenAll, {"query P", "set P", "query P", "read P",
                                                    "set P", "query P", "read P", "set P"}),
                                  concat(kCloseAll, {"broadcast"})));
}

TEST(EnvFlow, ArgumentsThatAreNotPairsChangeNothingAndBroadcastNothing) {
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string output;
        std::string errors;
    };
    const std::string usage = "usage: envedit NAME VALUE [NAME VALUE ...]\n";
    const std::vector<Row> rows = {
        {{}, kExitUsage, "", usage},
        {{"P"}, kExitUsage, "", usage},
        // A pair short: a value may be missing, or two arguments joined, shifting the rest.
        {{"P", "A", "Q"}, kExitUsage, "", usage},
        {{"P", "C:\\Program Files\\X\" Q C:\\Y", "R"}, kExitUsage, "", usage},
        {{"--"}, kExitUsage, "", usage},
        {{"/h"}, kExitUsage, "", usage},
        {{"/?", "P", "A"}, kExitUsage, "", usage},
        {{"/?"}, kExitSuccess, kHelpText, ""},
        {{"-?"}, kExitSuccess, kHelpText, ""},
        {{"-h"}, kExitSuccess, kHelpText, ""},
        {{"--help"}, kExitSuccess, kHelpText, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        FakeEnvStore store;
        store.values["P"] = FakeEnvStore::text("A");
        const Outcome outcome = runAny(store, row.args);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.output, row.output);
        EXPECT_EQ(outcome.errors, row.errors);
        EXPECT_EQ(store.value("P"), FakeEnvStore::text("A"));
        EXPECT_EQ(store.calls, std::vector<std::string>{});
    }
    EXPECT_EQ(std::string(kHelpText).rfind(usage, 0), 0u) << "the help starts with the usage";
}

// What Windows cannot hold as an environment variable's name, an option in a name's place,
// and a value that is not one entry: that pair is refused, the others still run.
TEST(EnvFlow, PairsThatCannotBeEntriesOfAVariableAreRefusedAndTheOthersRun) {
    struct Row {
        std::string name;
        std::string value;
        std::string why;
    };
    const std::string swallowed =
        "it holds '\"' before a blank, as when a quoted path ending in \\\" took the arguments "
        "after it into one (write the path without its last backslash)";
    const std::string option = "a name that starts with '-' or '/' is taken for an option, and "
                               "envedit has none but /? alone";
    const std::string control = "a variable name cannot hold control characters or line separators";
    const std::vector<Row> rows = {
        {"", "x", "a variable needs a name"},
        {"A=B", "x", "a variable name cannot hold '='"},
        {"=C:", "C:\\", "a variable name cannot hold '='"},
        {"A\nPATH=C:\\evil", "x", "a variable name cannot hold '='"},
        {"A\nPATH", "x", control},
        {std::string("A\0B", 3), "x", control},
        {"A\tB", "x", control},
        {"\x1B[2K", "x", control},
        {"A\u0085", "x", control},
        {"A\u2028B", "x", control},
        {"-h", "x", option},
        {"/?", "x", option},
        {"--", "x", option},
        {"-", "x", option},
        {"/PATH", "x", option},
        {"C:\\Program Files\\X\" PATH", "C:\\Y", swallowed},
        {"P", "", "the value is empty, no entry to add or take out"},
        {"P", ";", "the value holds ';': give each entry as a pair of its own"},
        {"P", "C:\\A;C:\\B", "the value holds ';': give each entry as a pair of its own"},
        {"P", "A;", "the value holds ';': give each entry as a pair of its own"},
        {"P", "C:\\Program Files\\X\" PATH C:\\Y", swallowed},
        {"P", "C:\\X\"\tPATH", swallowed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.name) + " " + row.value);
        FakeEnvStore store;
        store.values["P"] = FakeEnvStore::text("A;B");
        const Outcome outcome = run(store, {row.name, row.value, "Q", "x"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, "envedit: " + messageText(utf16FromUtf8(row.name)) +
                                      ": left unchanged: " + row.why + "\n");
        EXPECT_EQ(store.value(row.name),
                  row.name == "P" ? FakeEnvStore::text("A;B") : std::optional<Value>());
        EXPECT_EQ(store.value("Q"), FakeEnvStore::text("x"));
        // The refused pair asks nothing of the registry; the broadcast still goes out.
        EXPECT_EQ(store.calls,
                  concat(concat(kOpenAll, {"query Q", "set Q"}), concat(kCloseAll, {"broadcast"})));
    }
}

TEST(EnvFlow, NamesWindowsCanHoldAreTakenAsTheyAre) {
    for (const std::string name :
         {"A B", "ProgramFiles(x86)", "A-B", "A/B", "A\"B", "A\"", "?", "Ж\U0001D11E", "A\u00A0"}) {
        SCOPED_TRACE(name);
        FakeEnvStore store;
        const Outcome outcome = run(store, {name, "C:\\Tools"});
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(store.value(name), FakeEnvStore::text("C:\\Tools"));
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

        // Without a pair no key is opened.
        FakeEnvStore idle;
        idle.failOpenOf = levels[failing];
        const Outcome idleOutcome = runAny(idle, {});
        EXPECT_EQ(idleOutcome.status, kExitUsage);
        EXPECT_EQ(idle.calls, std::vector<std::string>{});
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
    store.values["NULS"] =
        Value{kTypeExpandSz, FakeEnvStore::utf16Bytes("A;B") + std::string(6, '\0')};
    const Outcome outcome = run(store, {"NO_NUL", "C", "NULS", "C"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(store.value("NO_NUL"), FakeEnvStore::text("A;B;C"));
    EXPECT_EQ(store.value("NULS"), FakeEnvStore::text("A;B;C", kTypeExpandSz));
}

// Rewriting a text that holds a NUL before its end would lose what follows the NUL.
TEST(EnvFlow, DataAfterANulInTheTextIsNeverDropped) {
    const Value innerNul{kTypeSz, FakeEnvStore::utf16Bytes(std::string("A;B\0C;D\0", 8))};
    const Value expandNul{kTypeExpandSz, FakeEnvStore::utf16Bytes(std::string("A\0B", 3))};
    // No terminating NUL after the hidden text either.
    const Value leadingNul{kTypeSz, FakeEnvStore::utf16Bytes(std::string("\0A", 2))};
    FakeEnvStore store;
    store.values["INNER_NUL"] = innerNul;
    store.values["EXPAND_NUL"] = expandNul;
    store.values["LEADING_NUL"] = leadingNul;
    const Outcome outcome =
        run(store, {"INNER_NUL", "C", "EXPAND_NUL", "A", "LEADING_NUL", "A", "NEXT", "x"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: INNER_NUL: left unchanged: its text holds a NUL after 3 characters with "
              "more of its 16 stored bytes after it, which a rewrite would lose\n"
              "envedit: EXPAND_NUL: left unchanged: its text holds a NUL after 1 characters with "
              "more of its 6 stored bytes after it, which a rewrite would lose\n"
              "envedit: LEADING_NUL: left unchanged: its text holds a NUL after 0 characters "
              "with more of its 4 stored bytes after it, which a rewrite would lose\n");
    EXPECT_EQ(store.value("INNER_NUL"), innerNul);
    EXPECT_EQ(store.value("EXPAND_NUL"), expandNul);
    EXPECT_EQ(store.value("LEADING_NUL"), leadingNul);
    EXPECT_EQ(store.value("NEXT"), FakeEnvStore::text("x"));
}

TEST(EnvFlow, LongTextsToggleWithoutTruncation) {
    for (const std::size_t length : {1023, 1024, 1025, 2047, 2048, 2049, 4096, 32000, 32758}) {
        SCOPED_TRACE(length);
        const std::string before = longPath(length);
        ASSERT_EQ(before.size(), length);
        FakeEnvStore store;
        store.values["PATH"] = FakeEnvStore::text(before, kTypeExpandSz);
        // In, out again, and an entry as long as the text in an absent variable.
        const std::string entry = "C:\\" + std::string(length - 3, 'd');
        const Outcome outcome =
            run(store, {"PATH", "C:\\Tools", "PATH", "C:\\Tools", "NEW", entry});
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(store.value("PATH"), FakeEnvStore::text(before, kTypeExpandSz));
        EXPECT_EQ(store.value("NEW"), FakeEnvStore::text(entry));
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
    EXPECT_EQ(store.value("OVER"), FakeEnvStore::text(longPath(40000)));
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
    EXPECT_EQ(store.value("U1"), FakeEnvStore::text("C:\\日本語;C:\\Café"));
    EXPECT_EQ(store.value("U5"), FakeEnvStore::text("C:\\日本;C:\\Tools;C:\\中国", kTypeExpandSz));
    EXPECT_EQ(store.value("Путь"), FakeEnvStore::text("C:\\a"));
    EXPECT_EQ(store.value("路径"), FakeEnvStore::text("C:\\Программы"));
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
    // After the terminating NUL a byte other than 0 is data still, which a rewrite would lose.
    const Value oddAfterNul{kTypeSz, FakeEnvStore::utf16Bytes("A;B") + std::string(2, '\0') + "C"};
    store.values["ODD_AFTER_NUL"] = oddAfterNul;
    store.values["ZERO_AFTER_NUL"] =
        Value{kTypeSz, FakeEnvStore::utf16Bytes("A;B") + std::string(3, '\0')};
    const Outcome outcome = run(store, {"ODD", "D", "ODD_AFTER_NUL", "D", "ZERO_AFTER_NUL", "D"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.errors,
              "envedit: ODD: left unchanged: its 7 stored bytes end in half a UTF-16 character\n"
              "envedit: ODD_AFTER_NUL: left unchanged: its text holds a NUL after 3 characters "
              "with more of its 9 stored bytes after it, which a rewrite would lose\n");
    EXPECT_EQ(store.value("ODD"), odd);
    EXPECT_EQ(store.value("ODD_AFTER_NUL"), oddAfterNul);
    EXPECT_EQ(store.value("ZERO_AFTER_NUL"), FakeEnvStore::text("A;B;D"));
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
         FakeEnvStore::text("C:\\Windows;C:\\More"), "", 2},
        {"vanishes", [](FakeEnvStore& s, int) { s.values.erase("P"); },
         FakeEnvStore::text("C:\\Tools"), "", 1},
        // Five attempts, a number of the test's own: a run that gave up sooner would fail
        // more often against a program that keeps rewriting the variable.
        {"grows on each of the first 4 measures",
         [](FakeEnvStore& s, int query) {
             if (query < 5) s.values["P"].bytes.insert(0, "x\0", 2);
         },
         FakeEnvStore::text("xxxxC:\\Windows"), "", 5},
        {"grows on every measure",
         [](FakeEnvStore& s, int) { s.values["P"].bytes.insert(0, "x\0", 2); },
         FakeEnvStore::text("xxxxxC:\\Windows;C:\\Tools"),
         "envedit: P: cannot read the variable: fake error 234\n", 5},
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
        const Outcome outcome = run(store, {"P", "B", "Q", "C"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, "envedit: P: " + row.what + "\nenvedit: Q: " + row.what + "\n");
        EXPECT_EQ(store.value("P"), FakeEnvStore::text("A"));
        EXPECT_EQ(store.value("Q"), std::nullopt);
        // No key is opened outside a turn, and the broadcast is still sent.
        EXPECT_EQ(store.calls, (std::vector<std::string>{"begin turn", "broadcast"}));

        // Without a pair no turn is asked for.
        FakeEnvStore idle;
        idle.turnOutcome = row.turn;
        const Outcome idleOutcome = runAny(idle, {"P"});
        EXPECT_EQ(idleOutcome.status, kExitUsage);
        EXPECT_EQ(idle.calls, std::vector<std::string>{});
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
              "\\u2028Ж: left unchanged: a variable name cannot hold control characters or line "
              "separators\n");
}

} // namespace
} // namespace envedit
