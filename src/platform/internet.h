#pragma once
// Whether the machine has a network connection. Tests replace the answer.

#include <functional>

namespace platform {

bool isInternetAvailable();
void setInternetCheck(std::function<bool()> check); // an empty function restores the real check

} // namespace platform
