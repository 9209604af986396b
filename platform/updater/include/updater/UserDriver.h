#pragma once

#include "updater/FoundUpdate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace updater {

// What the user is told of a check: the one part of the updater a program or test replaces.
// Called on the main thread; each show...() but the last three reports one check that has ended.
class UserDriver {
public:
    virtual ~UserDriver();

    // The running version is the newest.
    virtual void showUpToDate(const std::string& applicationName, const std::string& version) = 0;
    // A newer version is out.
    virtual void showUpdateFound(const FoundUpdate& update) = 0;
    // The feed could not be read or used; `description` says why.
    virtual void showFeedError(const std::string& description) = 0;
    // The program names no update feed.
    virtual void showNoFeed(const std::string& applicationName) = 0;

    // A check the user asked for has been running for a moment; `cancel` ends it without a
    // report. Nothing is shown by default.
    virtual void showUpdateCheckInProgress(std::function<void()> cancel);
    // The check in progress is downloading the new version: `received` bytes so far, of
    // `expected` when the feed gave its length.
    virtual void showDownloadProgress(std::int64_t received, std::optional<std::int64_t> expected);
    // The check shown in progress ended (its report follows) or was cancelled.
    virtual void dismissUpdateCheckInProgress();
};

} // namespace updater
