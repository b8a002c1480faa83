#pragma once

#include "win32_calls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace envedit::testing {

// Records every Win32 call envedit makes, with its arguments and result, and passes it on to
// `inner` (a fake registry natively, the system under Wine) unless a fault fails it first.
class RecordingWin32Calls final : public Win32Calls {
public:
    enum class Function {
        RegOpenKeyEx,
        RegQueryValueEx,
        RegSetValueEx,
        RegDeleteValue,
        RegCloseKey,
        SendMessageTimeout,
        FormatMessage,
        CreateMutex,
        WaitForSingleObject,
        ReleaseMutex,
        CloseHandle,
    };

    struct Call {
        Function function;
        KeyHandle key = 0;           // the parent key for RegOpenKeyEx
        std::u16string name{};       // sub-key or value name
        std::uint32_t options = 0;   // RegOpenKeyEx options, RegSetValueEx reserved
        std::uint32_t access = 0;    // RegOpenKeyEx
        bool wantsType = false;      // RegQueryValueEx: a place for the type was given
        bool withData = false;       // RegQueryValueEx: a buffer was given (a read)
        std::uint32_t type = 0;      // RegSetValueEx
        std::uint32_t byteCount = 0; // as passed in: capacity, or bytes to store
        std::string data{};          // RegSetValueEx: the bytes passed
        std::uintptr_t window = 0;   // SendMessageTimeout from here on
        std::uint32_t message = 0;
        std::uintptr_t wParam = 0;
        std::string lParamText{};
        std::uint32_t flags = 0;
        std::uint32_t timeoutMs = 0; // and WaitForSingleObject
        ObjectHandle object = 0;     // the mutex: made, waited for, released or closed
        long error = 0;              // FormatMessage
        long status = 0;             // what the call returned
        KeyHandle opened = 0;        // RegOpenKeyEx: the key it gave
        std::uint32_t typeOut = 0;   // RegQueryValueEx: what it gave back
        std::uint32_t byteCountOut = 0;

        bool isSizeQuery() const { return function == Function::RegQueryValueEx && !withData; }
        bool isRead() const { return function == Function::RegQueryValueEx && withData; }
    };

    explicit RecordingWin32Calls(Win32Calls& inner) : inner_(inner) {}

    std::vector<Call> calls;
    // Fails a call, before it reaches `inner`, with the error it returns (0: let it through).
    std::function<long(const Call&)> fault;
    // Answers WaitForSingleObject in place of `inner` (kWaitFailed with ERROR_ACCESS_DENIED).
    std::optional<std::uint32_t> waitResult;
    // Stands in for the system's text of every error.
    std::optional<std::u16string> messageText;

    std::vector<Call> callsOf(Function function) const;

    long regOpenKeyEx(KeyHandle parent, const char16_t* subKey, std::uint32_t options,
                      std::uint32_t access, KeyHandle* result) override;
    long regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                         unsigned char* data, std::uint32_t* byteCount) override;
    long regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t reserved,
                       std::uint32_t type, const unsigned char* data,
                       std::uint32_t byteCount) override;
    long regDeleteValue(KeyHandle key, const char16_t* name) override;
    long regCloseKey(KeyHandle key) override;
    std::intptr_t sendMessageTimeout(std::uintptr_t window, std::uint32_t message,
                                     std::uintptr_t wParam, const char* lParamText,
                                     std::uint32_t flags, std::uint32_t timeoutMs,
                                     std::uintptr_t* result) override;
    ObjectHandle createMutex(const char16_t* name, long* error) override;
    std::uint32_t waitForSingleObject(ObjectHandle object, std::uint32_t timeoutMs,
                                      long* error) override;
    bool releaseMutex(ObjectHandle mutex) override;
    bool closeHandle(ObjectHandle object) override;
    std::u16string formatSystemMessage(long error) override;

private:
    long injected(const Call& call) const { return fault ? fault(call) : 0; }

    Win32Calls& inner_;
};

} // namespace envedit::testing
