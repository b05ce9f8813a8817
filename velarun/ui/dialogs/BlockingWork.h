#pragma once
// Runs a device exchange off the window's thread while the window keeps painting: the widget is
// disabled and shows the wait cursor until the work has ended (the worker is always joined).

#include <functional>

class QWidget;

namespace velarun {

void runDeviceWork(QWidget* busy, const std::function<void()>& work);

}  // namespace velarun
