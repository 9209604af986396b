#pragma once

#include "foundation/URL.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QDialog;

namespace updater {

// What the standard driver's dialog shows; empty texts are left out.
struct UpdateDialogContent {
    QString heading;
    QString message;
    QString notes;          // plain text, in a scrolling box
    QString downloadedFile; // with the line on installing
    QString downloadError;
    bool offersUpdate = false;
    bool warning = false;                        // a failure: the warning icon in place of the program's
    std::optional<foundation::URL> downloadPage; // offered with "Open Download Page"
};

// The main bundle's translation of an English text.
QString localized(const char* text);

// A dialog that deletes itself when closed. Its parts are named for tests: "heading", "message",
// "notes", "downloadedFile", "downloadError", and the buttons "openDownloadPage", "later", "ok".
QDialog* makeUpdateDialog(const UpdateDialogContent& content,
                          const std::function<bool(const foundation::URL&)>& openURL);

// A small window saying that a check is under way, with a "cancel" button; Cancel, Escape or
// closing it calls `cancel`. It deletes itself when closed.
QDialog* makeCheckProgressWindow(std::function<void()> cancel);
// Turns that window to a download of `received` bytes of `expected`.
void showDownloadProgress(QDialog* window, std::int64_t received, std::optional<std::int64_t> expected);

} // namespace updater
