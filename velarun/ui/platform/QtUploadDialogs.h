#pragma once

#include "velarun/platform/UploadDialogs.h"

class QWidget;

namespace velarun::ui {

// The upload's questions as the program's dialogs, over the given window; the wait cursor while
// the upload runs.
class QtUploadDialogs : public UploadDialogs {
public:
    explicit QtUploadDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<UploadLogin> editLogin(const UploadLogin& current) override;
    bool confirmPreview(const std::string& preview) override;
    void setBusy(bool busy) override;

private:
    QWidget* parent_;
};

}  // namespace velarun::ui
