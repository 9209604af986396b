/*
 * Gives the driver's progress calls empty default bodies, so a driver may leave progress unshown.
 */
#include "updater/UserDriver.h"

namespace updater {

UserDriver::~UserDriver() = default;

void UserDriver::showUpdateCheckInProgress(std::function<void()>) {}

void UserDriver::showDownloadProgress(std::int64_t, std::optional<std::int64_t>) {}

void UserDriver::dismissUpdateCheckInProgress() {}

} // namespace updater
