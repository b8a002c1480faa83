// Tests of the Win32 store: every argument of every Win32 call and the mapping of every
// result. Built natively over a fake registry and cross-built to run under Wine over the
// system's own functions; the variables they touch start with "W32T_".
#include "env_flow.h"
#include "recording_win32_calls.h"
#include "utf.h"
#include "win32_backend.h"
#include "win32_env_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace envedit {
namespace {

using testing::RecordingWin32Calls;
using Call = RecordingWin32Calls::Call;
using Function = RecordingWin32Calls::Function;

constexpr long kErrorAccessDenied = 5;
constexpr long kErrorMoreData = 234;

const std::array<std::u16string, 5> kPath = {u"SYSTEM", u"CurrentControlSet", u"Control",
                                             u"Session Manager", u"Environment"};

// UTF-16LE bytes, as the registry keeps text.
std::string bytesOf(const std::u16string& units, bool withNul = true) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (withNul) bytes.append(2, '\0');
    return bytes;
}

struct Stored {
    std::uint32_t type;
    std::string bytes;
    bool operator==(const Stored& other) const {
        return type == other.type && bytes == other.bytes;
    }
    friend std::ostream& operator<<(std::ostream& out, const Stored& stored) {
        return out << "type " << stored.type << ", " << stored.bytes.size() << " bytes";
    }
};

// The store over the backend, every call recorded; `seed`, `stored` and `erase` work on the
// environment key directly through the backend, unrecorded.
class Win32EnvStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<Win32Calls> backend = testing::makeWin32Backend();
    RecordingWin32Calls calls{*backend};
    Win32EnvStore store{calls};

    ~Win32EnvStoreTest() override {
        for (const std::u16string& name : touched_)
            erase(name);
    }

    // Opens the environment key through the store, recorded; closes it again on `close()`.
    KeyHandle openEnvironment() {
        KeyHandle parent = store.machineRoot();
        for (const std::u16string& level : kPath) {
            const OpenedKey key = store.openKey(parent, level);
            EXPECT_EQ(key.error, 0) << utf8FromUtf16(level);
            opened_.push_back(key.key);
            parent = key.key;
        }
        return parent;
    }
    void closeEnvironment() {
        for (auto key = opened_.rbegin(); key != opened_.rend(); ++key)
            store.closeKey(*key);
        opened_.clear();
    }

    void seed(const std::u16string& name, std::uint32_t type, const std::string& bytes) {
        touched_.push_back(name);
        direct([&](KeyHandle key) {
            EXPECT_EQ(backend->regSetValueEx(key, name.c_str(), 0, type,
                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<std::uint32_t>(bytes.size())),
                      0);
        });
    }
    std::optional<Stored> stored(const std::u16string& name) {
        std::optional<Stored> result;
        direct([&](KeyHandle key) {
            std::uint32_t type = 0;
            std::uint32_t size = 0;
            if (backend->regQueryValueEx(key, name.c_str(), &type, nullptr, &size) != 0) return;
            std::string bytes(size, '\0');
            if (backend->regQueryValueEx(key, name.c_str(), nullptr,
                                         reinterpret_cast<unsigned char*>(bytes.data()),
                                         &size) != 0)
                return;
            bytes.resize(size);
            result = Stored{type, bytes};
        });
        return result;
    }
    void erase(const std::u16string& name) {
        direct([&](KeyHandle key) { backend->regDeleteValue(key, name.c_str()); });
    }
    // Names that a test's envedit run may create, removed again at its end.
    void touches(const std::u16string& name) { touched_.push_back(name); }

    struct Outcome {
        int status;
        std::string errors;
    };
    Outcome run(const std::vector<std::u16string>& args) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = runEnvedit(store, args, output, errors);
        EXPECT_EQ(output.str(), "");
        return {status, errors.str()};
    }

private:
    template <typename Action> void direct(Action action) {
        std::vector<KeyHandle> keys;
        KeyHandle parent = win32::kLocalMachine;
        for (const std::u16string& level : kPath) {
            KeyHandle key = 0;
            ASSERT_EQ(backend->regOpenKeyEx(parent, level.c_str(), 0, win32::kKeyReadWrite, &key),
                      0);
            keys.push_back(key);
            parent = key;
        }
        action(parent);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            backend->regCloseKey(*key);
    }

    std::vector<KeyHandle> opened_;
    std::vector<std::u16string> touched_;
};

TEST_F(Win32EnvStoreTest, OpensEachLevelForReadAndWriteClosesInnermostFirstAndBroadcasts) {
    touches(u"W32T_OPEN");
    const Outcome outcome = run({u"W32T_OPEN", u"x"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.errors, "");

    std::vector<Function> functions;
    for (const Call& call : calls.calls)
        functions.push_back(call.function);
    EXPECT_EQ(functions,
              (std::vector<Function>{
                  Function::CreateMutex, Function::WaitForSingleObject, Function::RegOpenKeyEx,
                  Function::RegOpenKeyEx, Function::RegOpenKeyEx, Function::RegOpenKeyEx,
                  Function::RegOpenKeyEx, Function::RegQueryValueEx, Function::RegSetValueEx,
                  Function::RegCloseKey, Function::RegCloseKey, Function::RegCloseKey,
                  Function::RegCloseKey, Function::RegCloseKey, Function::ReleaseMutex,
                  Function::CloseHandle, Function::SendMessageTimeout}));

    // The turn: one mutex of one name for every run, waited for at most a minute, given
    // back after the last close.
    const Call& create = calls.calls[0];
    EXPECT_EQ(create.name, u"Global\\QEL_envedit_environment");
    EXPECT_NE(create.object, 0u);
    const Call& wait = calls.calls[1];
    EXPECT_EQ(wait.object, create.object);
    EXPECT_EQ(wait.timeoutMs, 60000u);
    EXPECT_EQ(wait.status, 0); // WAIT_OBJECT_0
    for (const Function function : {Function::ReleaseMutex, Function::CloseHandle}) {
        const std::vector<Call> done = calls.callsOf(function);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].object, create.object);
        EXPECT_EQ(done[0].status, 0);
    }

    const std::vector<Call> opens = calls.callsOf(Function::RegOpenKeyEx);
    const std::vector<Call> closes = calls.callsOf(Function::RegCloseKey);
    ASSERT_EQ(opens.size(), kPath.size());
    ASSERT_EQ(closes.size(), kPath.size());
    KeyHandle parent = win32::kLocalMachine;
    for (std::size_t level = 0; level < kPath.size(); ++level) {
        SCOPED_TRACE(utf8FromUtf16(kPath[level]));
        EXPECT_EQ(opens[level].key, parent);
        EXPECT_EQ(opens[level].name, kPath[level]);
        EXPECT_EQ(opens[level].options, 0u);
        EXPECT_EQ(opens[level].access, 0x2001Fu); // KEY_READ | KEY_WRITE, never more
        EXPECT_EQ(opens[level].status, 0);
        EXPECT_EQ(closes[kPath.size() - 1 - level].key, opens[level].opened);
        parent = opens[level].opened;
    }

    const Call& query = calls.calls[7];
    EXPECT_EQ(query.key, parent);
    EXPECT_EQ(query.name, u"W32T_OPEN");
    EXPECT_TRUE(query.wantsType);
    EXPECT_FALSE(query.withData);

    const Call& broadcast = calls.calls.back();
    EXPECT_EQ(broadcast.window, 0xFFFFu);  // HWND_BROADCAST
    EXPECT_EQ(broadcast.message, 0x001Au); // WM_SETTINGCHANGE
    EXPECT_EQ(broadcast.wParam, 0u);
    EXPECT_EQ(broadcast.lParamText, "Environment");
    EXPECT_EQ(broadcast.flags, 0x0002u); // SMTO_ABORTIFHUNG
    EXPECT_EQ(broadcast.timeoutMs, 5000u);
}

TEST_F(Win32EnvStoreTest, StoresUtf16WithItsTerminatingNulInTheTypeItHad) {
    struct Row {
        std::u16string name;
        std::optional<Stored> before;
        std::u16string value;
        std::u16string after;
        std::uint32_t type;
    };
    const std::vector<Row> rows = {
        {u"W32T_NEW", std::nullopt, u"C:\\Tools", u"C:\\Tools", kTypeSz},
        {u"W32T_ASCII", Stored{kTypeSz, bytesOf(u"A;B")}, u"C", u"A;B;C", kTypeSz},
        {u"W32T_Путь", Stored{kTypeExpandSz, bytesOf(u"%SystemRoot%;C:\\日本語;C:\\Café")},
         u"C:\\Café", u"%SystemRoot%;C:\\日本語", kTypeExpandSz},
        {u"W32T_路径", std::nullopt, u"D:\\データ\\\U0001D11E", u"D:\\データ\\\U0001D11E", kTypeSz},
        {u"W32T_Café", Stored{kTypeSz, bytesOf(u"C:\\Ünï")}, u"C:\\Ünï", u"", kTypeSz},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8FromUtf16(row.name));
        calls.calls.clear();
        touches(row.name);
        if (row.before) seed(row.name, row.before->type, row.before->bytes);
        const Outcome outcome = run({row.name, row.value});
        EXPECT_EQ(outcome.status, kExitSuccess);
        EXPECT_EQ(outcome.errors, "");

        const std::vector<Call> sets = calls.callsOf(Function::RegSetValueEx);
        const std::vector<Call> deletes = calls.callsOf(Function::RegDeleteValue);
        if (row.after.empty()) {
            EXPECT_TRUE(sets.empty());
            ASSERT_EQ(deletes.size(), 1u);
            EXPECT_EQ(deletes[0].name, row.name);
            EXPECT_EQ(stored(row.name), std::nullopt);
            continue;
        }
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].name, row.name);
        EXPECT_EQ(sets[0].options, 0u); // reserved
        EXPECT_EQ(sets[0].type, row.type);
        // The text's UTF-16 units and the terminating NUL, in bytes.
        EXPECT_EQ(sets[0].byteCount, (row.after.size() + 1) * 2);
        EXPECT_EQ(sets[0].data, bytesOf(row.after));
        EXPECT_EQ(stored(row.name), (Stored{row.type, bytesOf(row.after)}));
        if (row.before) {
            // The read asks for exactly the stored bytes.
            const std::vector<Call> reads = calls.callsOf(Function::RegQueryValueEx);
            ASSERT_EQ(reads.size(), 2u);
            EXPECT_TRUE(reads[1].isRead());
            EXPECT_EQ(reads[1].byteCount, row.before->bytes.size());
        }
    }
}

TEST_F(Win32EnvStoreTest, SizeQueryResultMapsToFoundMissingOrFailed) {
    touches(u"W32T_SIZE");
    seed(u"W32T_SIZE", kTypeExpandSz, bytesOf(u"C:\\Ж"));
    const KeyHandle key = openEnvironment();

    const ValueSize found = store.queryValueSize(key, u"W32T_SIZE");
    EXPECT_EQ(found.outcome, SizeOutcome::Found);
    EXPECT_EQ(found.type, kTypeExpandSz);
    EXPECT_EQ(found.byteCount, 10u);

    const ValueSize missing = store.queryValueSize(key, u"W32T_ABSENT");
    EXPECT_EQ(missing.outcome, SizeOutcome::Missing);

    // Only "not found" is missing: any other failure is one.
    for (const long status : {2L, 1L, 5L, 6L, 87L, 234L, 1018L}) {
        SCOPED_TRACE(status);
        calls.fault = [status](const Call& call) { return call.isSizeQuery() ? status : 0; };
        const ValueSize size = store.queryValueSize(key, u"W32T_SIZE");
        EXPECT_EQ(size.outcome, status == 2 ? SizeOutcome::Missing : SizeOutcome::Failed);
        EXPECT_EQ(size.error, status);
    }
    calls.fault = nullptr;
    closeEnvironment();
}

TEST_F(Win32EnvStoreTest, ReadSetAndDeleteResultsArePassedOn) {
    touches(u"W32T_RW");
    seed(u"W32T_RW", kTypeSz, bytesOf(u"Ж;B"));
    const KeyHandle key = openEnvironment();

    std::string buffer(8, '\0');
    auto* data = reinterpret_cast<unsigned char*>(buffer.data());
    const ValueRead read = store.readValue(key, u"W32T_RW", data, buffer.size());
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.byteCount, 8u);
    EXPECT_EQ(buffer, bytesOf(u"Ж;B"));
    // A buffer too small for the stored bytes, as when the variable grew since the size query.
    const ValueRead tooSmall = store.readValue(key, u"W32T_RW", data, 6);
    EXPECT_EQ(tooSmall.outcome, ReadOutcome::Changed);
    EXPECT_EQ(tooSmall.error, kErrorMoreData);
    // Gone since the size query: measured again too.
    const ValueRead gone = store.readValue(key, u"W32T_ABSENT", data, buffer.size());
    EXPECT_EQ(gone.outcome, ReadOutcome::Changed);
    EXPECT_EQ(gone.error, 2);

    for (const long status : {kErrorAccessDenied, kErrorMoreData}) {
        SCOPED_TRACE(status);
        calls.fault = [status](const Call& call) {
            const bool write = call.function == Function::RegSetValueEx ||
                               call.function == Function::RegDeleteValue;
            return call.isRead() || write ? status : 0;
        };
        const ValueRead failed = store.readValue(key, u"W32T_RW", data, buffer.size());
        EXPECT_EQ(failed.outcome,
                  status == kErrorMoreData ? ReadOutcome::Changed : ReadOutcome::Failed);
        EXPECT_EQ(failed.error, status);
        EXPECT_EQ(store.setValue(key, u"W32T_RW", kTypeSz, u"X"), status);
        EXPECT_EQ(store.deleteValue(key, u"W32T_RW"), status);
    }
    calls.fault = nullptr;
    closeEnvironment();
    EXPECT_EQ(stored(u"W32T_RW"), (Stored{kTypeSz, bytesOf(u"Ж;B")}));
}

TEST_F(Win32EnvStoreTest, AFailedCallLeavesItsVariableAndIsReportedOnOneLine) {
    struct Row {
        const char* call;
        std::function<bool(const Call&)> fails;
        std::string what;
    };
    const std::vector<Row> rows = {
        {"size query", [](const Call& c) { return c.isSizeQuery() && c.name == u"W32T_F"; },
         "cannot query the variable"},
        {"read", [](const Call& c) { return c.isRead() && c.name == u"W32T_F"; },
         "cannot read the variable"},
        {"store",
         [](const Call& c) { return c.function == Function::RegSetValueEx && c.name == u"W32T_F"; },
         "cannot store the new text"},
    };
    touches(u"W32T_F");
    touches(u"W32T_G");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        seed(u"W32T_F", kTypeSz, bytesOf(u"Ж;B"));
        erase(u"W32T_G");
        calls.fault = [&row](const Call& call) {
            return row.fails(call) ? kErrorAccessDenied : 0L;
        };
        calls.messageText = u"Access is denied.\r\nAsk an administrator.\r\n";
        const Outcome outcome = run({u"W32T_F", u"C", u"W32T_G", u"D"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.errors, "envedit: W32T_F: " + row.what +
                                      ": Access is denied. Ask an administrator. (error 5)\n");
        EXPECT_EQ(stored(u"W32T_F"), (Stored{kTypeSz, bytesOf(u"Ж;B")}));
        EXPECT_EQ(stored(u"W32T_G"), (Stored{kTypeSz, bytesOf(u"D")}));
    }
}

TEST_F(Win32EnvStoreTest, ANameLongerThanAnyValueNameIsRefusedOnOneLine) {
    // Wine finds no such variable and refuses the store; Windows may refuse the query.
    const std::u16string name(20000, u'N');
    const Outcome outcome = run({name, u"C:\\Tools"});
    EXPECT_EQ(outcome.status, kExitFailure);
    const std::string prefix = "envedit: " + std::string(20000, 'N') + ": cannot ";
    const std::string suffix = " (error 87)\n";
    ASSERT_GT(outcome.errors.size(), prefix.size() + suffix.size());
    EXPECT_EQ(outcome.errors.substr(0, prefix.size()), prefix);
    EXPECT_EQ(outcome.errors.substr(outcome.errors.size() - suffix.size()), suffix);
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
    EXPECT_EQ(outcome.errors.find('\r'), std::string::npos);
    EXPECT_EQ(stored(name), std::nullopt);
}

TEST_F(Win32EnvStoreTest, SystemErrorTextsComeOnOneLine) {
    for (const long error : {2L, 5L, 87L, 234L}) {
        SCOPED_TRACE(error);
        const std::string text = store.describeError(error);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        const std::string suffix = " (error " + std::to_string(error) + ")";
        ASSERT_GT(text.size(), suffix.size() + 1) << text;
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
        EXPECT_NE(text[text.size() - suffix.size() - 1], ' ') << text;
    }
    calls.messageText = u"";
    EXPECT_EQ(store.describeError(1234), "unknown error (error 1234)");
    calls.messageText = u"Ошибка.\r\n";
    EXPECT_EQ(store.describeError(5), "Ошибка. (error 5)");
}

TEST_F(Win32EnvStoreTest, WaitResultsMapToATurnTakenTimedOutOrFailed) {
    struct Row {
        std::uint32_t waitResult;
        TurnOutcome outcome;
        long error;
    };
    const std::vector<Row> rows = {
        {win32::kWaitObject0, TurnOutcome::Taken, 0},
        // A run ended without giving its turn back; its writes were each whole.
        {win32::kWaitAbandoned, TurnOutcome::Taken, 0},
        {win32::kWaitTimeout, TurnOutcome::TimedOut, 0},
        {win32::kWaitFailed, TurnOutcome::Failed, kErrorAccessDenied},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.waitResult);
        calls.calls.clear();
        calls.waitResult = row.waitResult;
        const Turn turn = store.beginTurn(1234);
        EXPECT_EQ(turn.outcome, row.outcome);
        EXPECT_EQ(turn.error, row.error);
        ASSERT_EQ(calls.callsOf(Function::WaitForSingleObject).size(), 1u);
        EXPECT_EQ(calls.callsOf(Function::WaitForSingleObject)[0].timeoutMs, 1234u);
        calls.waitResult.reset();
        if (row.outcome == TurnOutcome::Taken) store.endTurn();
        // Released only when it was taken; closed either way.
        EXPECT_EQ(calls.callsOf(Function::ReleaseMutex).size(),
                  row.outcome == TurnOutcome::Taken ? 1u : 0u);
        ASSERT_EQ(calls.callsOf(Function::CloseHandle).size(), 1u);
        EXPECT_EQ(calls.callsOf(Function::CloseHandle)[0].object,
                  calls.callsOf(Function::CreateMutex)[0].object);
    }

    calls.calls.clear();
    calls.fault = [](const Call& call) {
        return call.function == Function::CreateMutex ? kErrorAccessDenied : 0L;
    };
    const Turn refused = store.beginTurn(1234);
    EXPECT_EQ(refused.outcome, TurnOutcome::Failed);
    EXPECT_EQ(refused.error, kErrorAccessDenied);
    EXPECT_TRUE(calls.callsOf(Function::WaitForSingleObject).empty());
    EXPECT_EQ(store.turnObjectName(), "the mutex Global\\QEL_envedit_environment");
}

TEST_F(Win32EnvStoreTest, ARunWaitsForTheTurnAnotherHolds) {
    if (!testing::backendIsTheSystem()) GTEST_SKIP() << "the fake's mutex is always free";
    // Another thread holds the mutex as another run would, until told to give it back; it
    // gives up by itself after a minute, so that a wait without bound ends the test too.
    std::promise<bool> holding;
    std::promise<void> giveBack;
    std::thread holder([&] {
        long error = 0;
        const ObjectHandle mutex = backend->createMutex(Win32EnvStore::kTurnMutexName, &error);
        const bool held =
            mutex != 0 && backend->waitForSingleObject(mutex, 0, &error) == win32::kWaitObject0;
        holding.set_value(held);
        if (held) {
            giveBack.get_future().wait_for(std::chrono::minutes(1));
            backend->releaseMutex(mutex);
        }
        if (mutex != 0) backend->closeHandle(mutex);
    });
    if (!holding.get_future().get()) {
        holder.join();
        FAIL() << "the other thread could not take the mutex";
    }
    const Turn waited = store.beginTurn(200);
    EXPECT_EQ(waited.outcome, TurnOutcome::TimedOut);
    giveBack.set_value();
    holder.join();
    const Turn taken = store.beginTurn(60000);
    EXPECT_EQ(taken.outcome, TurnOutcome::Taken);
    store.endTurn();
}

} // namespace
} // namespace envedit
