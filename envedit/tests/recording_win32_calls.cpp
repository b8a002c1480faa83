#include "recording_win32_calls.h"

#include <algorithm>
#include <iterator>

namespace envedit::testing {

std::vector<RecordingWin32Calls::Call> RecordingWin32Calls::callsOf(Function function) const {
    std::vector<Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [function](const Call& call) { return call.function == function; });
    return found;
}

long RecordingWin32Calls::regOpenKeyEx(KeyHandle parent, const char16_t* subKey,
                                       std::uint32_t options, std::uint32_t access,
                                       KeyHandle* result) {
    Call call{Function::RegOpenKeyEx};
    call.key = parent;
    call.name = subKey;
    call.options = options;
    call.access = access;
    call.status = injected(call);
    if (call.status != 0) {
        *result = 0;
    } else {
        call.status = inner_.regOpenKeyEx(parent, subKey, options, access, result);
    }
    call.opened = *result;
    calls.push_back(call);
    return call.status;
}

long RecordingWin32Calls::regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                                          unsigned char* data, std::uint32_t* byteCount) {
    Call call{Function::RegQueryValueEx};
    call.key = key;
    call.name = name;
    call.wantsType = type != nullptr;
    call.withData = data != nullptr;
    call.byteCount = *byteCount;
    call.status = injected(call);
    if (call.status == 0) call.status = inner_.regQueryValueEx(key, name, type, data, byteCount);
    if (type != nullptr) call.typeOut = *type;
    call.byteCountOut = *byteCount;
    calls.push_back(call);
    return call.status;
}

long RecordingWin32Calls::regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t reserved,
                                        std::uint32_t type, const unsigned char* data,
                                        std::uint32_t byteCount) {
    Call call{Function::RegSetValueEx};
    call.key = key;
    call.name = name;
    call.options = reserved;
    call.type = type;
    call.byteCount = byteCount;
    call.data.assign(reinterpret_cast<const char*>(data), byteCount);
    call.status = injected(call);
    if (call.status == 0)
        call.status = inner_.regSetValueEx(key, name, reserved, type, data, byteCount);
    calls.push_back(call);
    return call.status;
}

long RecordingWin32Calls::regDeleteValue(KeyHandle key, const char16_t* name) {
    Call call{Function::RegDeleteValue};
    call.key = key;
    call.name = name;
    call.status = injected(call);
    if (call.status == 0) call.status = inner_.regDeleteValue(key, name);
    calls.push_back(call);
    return call.status;
}

long RecordingWin32Calls::regCloseKey(KeyHandle key) {
    Call call{Function::RegCloseKey};
    call.key = key;
    call.status = injected(call);
    // A failed close is reported to the caller, but the key must not stay open in a test run.
    const long closed = inner_.regCloseKey(key);
    if (call.status == 0) call.status = closed;
    calls.push_back(call);
    return call.status;
}

std::intptr_t RecordingWin32Calls::sendMessageTimeout(std::uintptr_t window, std::uint32_t message,
                                                      std::uintptr_t wParam, const char* lParamText,
                                                      std::uint32_t flags, std::uint32_t timeoutMs,
                                                      std::uintptr_t* result) {
    Call call{Function::SendMessageTimeout};
    call.window = window;
    call.message = message;
    call.wParam = wParam;
    call.lParamText = lParamText != nullptr ? lParamText : "(null)";
    call.flags = flags;
    call.timeoutMs = timeoutMs;
    const long error = injected(call);
    std::intptr_t sent = 0;
    if (error == 0) {
        sent = inner_.sendMessageTimeout(window, message, wParam, lParamText, flags, timeoutMs,
                                         result);
    } else {
        *result = 0;
    }
    call.status = static_cast<long>(sent);
    calls.push_back(call);
    return sent;
}

ObjectHandle RecordingWin32Calls::createMutex(const char16_t* name, long* error) {
    Call call{Function::CreateMutex};
    call.name = name;
    call.status = injected(call);
    *error = call.status;
    if (call.status == 0) {
        call.object = inner_.createMutex(name, error);
        call.status = *error;
    }
    calls.push_back(call);
    return call.object;
}

std::uint32_t RecordingWin32Calls::waitForSingleObject(ObjectHandle object, std::uint32_t timeoutMs,
                                                       long* error) {
    Call call{Function::WaitForSingleObject};
    call.object = object;
    call.timeoutMs = timeoutMs;
    std::uint32_t result = 0;
    *error = 0;
    if (waitResult) {
        result = *waitResult;
        if (result == win32::kWaitFailed) *error = 5;
    } else {
        result = inner_.waitForSingleObject(object, timeoutMs, error);
    }
    call.status = static_cast<long>(result);
    calls.push_back(call);
    return result;
}

bool RecordingWin32Calls::releaseMutex(ObjectHandle mutex) {
    Call call{Function::ReleaseMutex};
    call.object = mutex;
    const bool released = inner_.releaseMutex(mutex);
    call.status = released ? 0 : 1;
    calls.push_back(call);
    return released;
}

bool RecordingWin32Calls::closeHandle(ObjectHandle object) {
    Call call{Function::CloseHandle};
    call.object = object;
    const bool closed = inner_.closeHandle(object);
    call.status = closed ? 0 : 1;
    calls.push_back(call);
    return closed;
}

std::u16string RecordingWin32Calls::formatSystemMessage(long error) {
    Call call{Function::FormatMessage};
    call.error = error;
    calls.push_back(call);
    if (messageText) return *messageText;
    return inner_.formatSystemMessage(error);
}

} // namespace envedit::testing
