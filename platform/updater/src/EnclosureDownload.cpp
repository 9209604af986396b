/*
 * Downloads an update's enclosure to a file. The constructor creates the folder and opens a
 * QSaveFile, then starts a Transfer whose pieces are appended to that file and counted in
 * written_. When the transfer ends, finished() checks the count against the announced length and
 * commits the file. fail() instead cancels the write so no file is left. Either way finish_ is
 * moved out and called once, because the callback may destroy the download. The destructor cancels
 * a pending setup failure, drops the transfer and discards any unfinished file.
 */
#include "EnclosureDownload.h"

#include "foundation/RunLoop.h"

#include <fmt/format.h>

#include <system_error>

namespace updater {

EnclosureDownload::EnclosureDownload(HttpTransport* network, const FeedEnclosure& enclosure,
                                     const std::filesystem::path& folder, const std::string& name,
                                     bool allowsFiles, Finish finish, Progress progress)
    : length_(enclosure.length && *enclosure.length > 0 ? enclosure.length : std::nullopt)
    , path_(folder / name)
    , finish_(std::move(finish))
    , progress_(std::move(progress)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    file_ = std::make_unique<QSaveFile>(QString::fromStdString(path_.string()));
    if (error || !file_->open(QIODevice::WriteOnly)) {
        // Reported on a later turn, as every download ends after it started.
        const std::string why = error ? error.message() : file_->errorString().toStdString();
        // Calling finish_ from inside the constructor would hand the owner a report before it
        // holds the object. The token is cleared when the task runs, so the destructor does not
        // cancel a task that already ran.
        deferred_ = foundation::RunLoop::main().perform([this, why] {
            deferred_ = 0;
            fail(fmt::format("{} could not be created: {}", path_.string(), why));
        });
        return;
    }
    // The announced length is capped at largestUnannouncedDownload. For example, an enclosure
    // announcing 3,000,000,000 bytes gets maxBytes 1073741824, and the transfer ends once more
    // than that arrives.
    const TransferLimits limits{
        .maxBytes = length_ ? std::int64_t(std::min<std::uint64_t>(*length_, largestUnannouncedDownload))
                            : largestUnannouncedDownload,
        .timeout = timeout,
        .idleTimeout = idleTimeout,
        .allowsFiles = allowsFiles};
    transfer_ = Transfer::start(
        network, enclosure.url, limits,
        [this](QByteArrayView piece) -> std::optional<std::string> {
            // A short write becomes an error, which Transfer takes as the end of the transfer.
            if (file_->write(piece.data(), piece.size()) != piece.size())
                return fmt::format("{} could not be written: {}", path_.string(),
                                   file_->errorString().toStdString());
            written_ += piece.size();
            if (progress_) progress_(written_);
            return std::nullopt;
        },
        [this](std::optional<std::string> error) { finished(std::move(error)); });
}

EnclosureDownload::~EnclosureDownload() {
    foundation::RunLoop::main().cancel(deferred_);
    transfer_.reset();
    discard();
}

void EnclosureDownload::discard() {
    if (!file_) return;
    // Dropping a QSaveFile that was never committed leaves the target untouched.
    file_->cancelWriting();
    file_.reset(); // removes the temporary file
}

void EnclosureDownload::finished(std::optional<std::string> error) {
    if (error) return fail(std::move(*error));
    // For example, if 1000 bytes are announced and 900 arrive, the download fails and its file is
    // discarded.
    if (length_ && std::uint64_t(written_) != *length_)
        return fail(
            fmt::format("The download ended after {} of the announced {} bytes.", written_, *length_));
    if (!file_->commit())
        return fail(
            fmt::format("{} could not be saved: {}", path_.string(), file_->errorString().toStdString()));
    // Moved out first, so the stored callback is already empty if the call destroys this, and it
    // can never run twice.
    auto finish = std::move(finish_);
    finish(path_, std::nullopt); // may destroy this
}

void EnclosureDownload::fail(std::string error) {
    discard();
    auto finish = std::move(finish_);
    finish(std::nullopt, std::move(error)); // may destroy this
}

} // namespace updater
