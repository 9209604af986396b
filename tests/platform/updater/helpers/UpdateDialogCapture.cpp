// Shows one of the standard driver's windows on the X display named by DISPLAY (a found update
// unless told "failed" for one whose download failed, "error" for a feed error naming a long
// address, or "progress" for a check in progress), saves a capture of the whole screen to the
// path it is given and prints the window's place as "window <x> <y> <width> <height>".
#include "EventPolling.h"
#include "updater/StandardUserDriver.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: update_dialog_capture [failed|error|progress] <capture.png>\n");
        return 2;
    }
    const std::string mode = argc == 3 ? argv[1] : "found";
    QApplication app(argc, argv);
    updater::StandardUserDriver driver({}, [](const foundation::URL&) { return false; });
    updater::FeedItem item{*updater::Version::parse("0.10.0")};
    item.notes = "• Goals burn at the end of the day.\n• The Dock icon follows the settings.\n"
                 "• Fixed: a goal added while another was edited lost its title.";
    item.publicationDate = foundation::Date::fromTimeIntervalSince1970(1796823600);
    updater::FoundUpdate update{"Quoril", "0.9.2", item,
                                foundation::URL::fromString("https://example.org/quoril"),
                                "/home/user/.cache/org.quoril.Quoril/updates/quoril_0.10.0_amd64.deb"};
    const std::string address = "https://downloads.example.org/quoril/releases/0.10.0/"
                                "quoril_0.10.0_amd64.deb?signature=3f9a1c0b7e5d4a2f8c6b9e1d0a7f3c5b2e8d4a6f"
                                "9c2e4b7a1d0f3e6c8b5a2d9f7e1c4b0a";
    if (mode == "failed") {
        update.downloadedFile.reset();
        update.downloadError = address + " did not finish within 10 minutes: 1048576 of 5242880 bytes came.";
    }
    if (mode == "error")
        driver.showFeedError("The server redirected more than 10 times, last to " + address + ".");
    else if (mode == "progress")
        driver.showUpdateCheckInProgress([] {});
    else
        driver.showUpdateFound(update);
    QDialog* dialog = mode == "progress" ? driver.progressWindow() : driver.dialog();
    if (!dialog ||
        !pollEvents([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }, 10000)) {
        std::fprintf(stderr, "the dialog was never shown\n");
        return 1;
    }
    pollEvents([n = 0]() mutable { return ++n > 10; });
    dialog->repaint();
    pollEvents([n = 0]() mutable { return ++n > 5; });
    const QPixmap shot = dialog->screen()->grabWindow(0);
    if (!shot.save(QString::fromLocal8Bit(argv[argc - 1]), "PNG")) {
        std::fprintf(stderr, "could not save the capture\n");
        return 1;
    }
    const QRect frame(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    std::printf("window %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    return 0;
}
