#pragma once

#include <optional>
#include <string>

namespace velarun {

// The e-mail address and password the ranking services know the user by.
struct UploadLogin {
    std::string login;
    std::string password;
};

// The questions the results upload asks the person.
class UploadDialogs {
public:
    virtual ~UploadDialogs() = default;
    // The login dialog, filled with the current texts; the entered texts on "OK", nothing on
    // "Cancel".
    virtual std::optional<UploadLogin> editLogin(const UploadLogin& current) = 0;
    // Shows what is about to be sent; true on "Send", false on "Cancel".
    virtual bool confirmPreview(const std::string& preview) = 0;
    // The wait cursor while the upload runs.
    virtual void setBusy(bool busy) { (void)busy; }
};

}  // namespace velarun
