/*
 * Builds the updater's Qt windows. makeUpdateDialog lays out a report beside an icon, above its
 * buttons. A report has a heading and an optional message, release notes, downloaded path and
 * download error. makeCheckProgressWindow makes a small window with a busy bar and Cancel.
 * showDownloadProgress later relabels that window and gives its bar a measure. Both windows delete
 * themselves when closed. Label text passes through breakable(), which adds zero-width spaces
 * inside words too wide for their label, so word wrap can still break them. Labels and text blocks
 * get fixed widths, so that measuring matches drawing.
 */
#include "UpdateDialog.h"

#include "foundation/Bundle.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace updater {

namespace {

// Pixel sizes: the report's icon, the text column, and the progress window's column.
constexpr int iconSize = 64;
constexpr int textWidth = 380;
constexpr int progressWidth = 260;

bool breaksAfter(QChar c) {
    // Punctuation after which a long word, such as an address, may break.
    return QStringView(u"/?&=#:;,._-").contains(c);
}

// A word wider than a line, such as an address, gets places to break: after its punctuation,
// and anywhere in a piece still too wide. Words that fit are left alone.
QString breakable(const QString& text, const QFontMetrics& metrics, int width) {
    // An invisible break opportunity that word wrap can use inside a word.
    constexpr QChar zeroWidthSpace(0x200B);
    const auto fitted = [&](const QString& piece) {
        // A piece that fits is returned unchanged. Otherwise a break follows every grapheme except
        // the last, so a combined character or a surrogate pair is never split.
        if (metrics.horizontalAdvance(piece) <= width) return piece;
        QString everywhere;
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, piece);
        // toNextBoundary() gives -1 at the end, which stops the loop.
        for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0;
             from = to, to = characters.toNextBoundary())
            everywhere +=
                piece.mid(from, to - from) + (to < piece.size() ? QString(zeroWidthSpace) : QString());
        return everywhere;
    };
    QString result, word;
    const auto flush = [&] {
        // A word too wide gets breaks after its punctuation first. For example, "a/b.c" becomes
        // "a/", a break, "b.", a break and "c", and each piece still too wide is then split by
        // fitted().
        if (metrics.horizontalAdvance(word) <= width) {
            result += word;
        } else {
            QString piece;
            for (const QChar c : word) {
                piece += c;
                if (!breaksAfter(c)) continue;
                result += fitted(piece) + zeroWidthSpace;
                piece.clear();
            }
            result += fitted(piece);
        }
        word.clear();
    };
    // Whitespace is copied unchanged. Only runs of other characters count as words.
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            result += c;
        } else {
            word += c;
        }
    }
    flush();
    return result;
}

// Sets a label's text to wrap within its width, whatever its words.
void setWrappedText(QLabel* label, const QString& text) {
    // Measured against the label's current width and font, so both must be set before the text.
    label->setText(breakable(text, label->fontMetrics(), label->width()));
}

QLabel* label(const QString& text, const char* name, QWidget* parent, int width = textWidth) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText); // feed text is never markup
    label->setWordWrap(true);
    label->setFixedWidth(width);
    setWrappedText(label, text);
    return label;
}

// Text the user may select and copy as it is (a path), wrapped anywhere it must be.
QTextEdit* selectableText(const QString& text, const char* name, QWidget* parent) {
    auto* block = new QTextEdit(parent);
    block->setObjectName(QLatin1StringView(name));
    block->setReadOnly(true);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Only a click gives it focus, so Tab does not stop on it.
    block->setFocusPolicy(Qt::ClickFocus);
    block->setFrameShape(QFrame::NoFrame);
    block->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    block->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    block->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // It reads as the labels around it.
    block->viewport()->setAutoFillBackground(false);
    QPalette palette = block->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    block->setPalette(palette);
    block->document()->setDocumentMargin(0);
    block->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Wrapping at the same fixed width as the labels makes the document height below final.
    block->setLineWrapColumnOrWidth(textWidth);
    block->setPlainText(text);
    // The height is rounded up from the laid-out text, so with the scroll bars off no line is cut.
    block->setFixedSize(textWidth, qCeil(block->document()->size().height()));
    return block;
}

// The program's icon, or the warning sign for a failure, at the top of the text.
QLabel* icon(QWidget* dialog, bool warning, int size) {
    auto* icon = new QLabel(dialog);
    icon->setObjectName(QLatin1StringView(warning ? "warningIcon" : "icon"));
    const QIcon appIcon = QApplication::windowIcon();
    // A warning always shows the warning sign. Otherwise the window shows the application icon, or
    // the information sign when the application has none.
    const QIcon shown = warning            ? dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning)
                        : appIcon.isNull() ? dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation)
                                           : appIcon;
    icon->setPixmap(shown.pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

// The icon beside the text, above the buttons.
void arrange(QDialog* dialog, QLabel* icon, QLayout* text, QDialogButtonBox* buttons) {
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(text);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addWidget(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* button(QDialogButtonBox* box, const char* title, const char* name,
                    QDialogButtonBox::ButtonRole role) {
    auto* button = box->addButton(localized(title), role);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

} // namespace

QString localized(const char* text) {
    // Looked up in the main bundle's string table.
    return QString::fromStdString(foundation::Bundle::main()->localizedString(text));
}

QDialog* makeUpdateDialog(const UpdateDialogContent& content,
                          const std::function<bool(const foundation::URL&)>& openURL) {
    auto* dialog = new QDialog;
    // The window deletes itself when closed, whichever button closes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(localized("Software Update"));

    auto* text = new QVBoxLayout;
    auto* heading = label(content.heading, "heading", dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is bold and 15% larger than the label font.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    // Wrapped again because breakable() measured with the font from before.
    setWrappedText(heading, content.heading);
    text->addWidget(heading);
    if (!content.message.isEmpty()) text->addWidget(label(content.message, "message", dialog));
    if (!content.notes.isEmpty()) {
        text->addSpacing(4);
        text->addWidget(label(localized("Release notes:"), "notesTitle", dialog));
        auto* notes = new QPlainTextEdit(content.notes, dialog);
        notes->setObjectName(QLatin1StringView("notes"));
        notes->setReadOnly(true);
        // Long notes scroll inside a fixed box of 160 pixels instead of growing the dialog.
        notes->setFixedSize(textWidth, 160);
        text->addWidget(notes);
    }
    if (!content.downloadedFile.isEmpty()) {
        text->addSpacing(4);
        // Selectable, so the user can copy the downloaded path.
        text->addWidget(selectableText(localized("Downloaded to %1").arg(content.downloadedFile),
                                       "downloadedFile", dialog));
        text->addWidget(label(localized("Install it with your package manager."), "installHint", dialog));
    }
    if (!content.downloadError.isEmpty()) {
        text->addSpacing(4);
        text->addWidget(label(content.downloadError, "downloadError", dialog));
    }

    auto* buttons = new QDialogButtonBox(dialog);
    if (content.offersUpdate) {
        if (content.downloadPage) {
            auto* open =
                button(buttons, "Open Download Page", "openDownloadPage", QDialogButtonBox::AcceptRole);
            QObject::connect(open, &QPushButton::clicked, dialog,
                             [dialog, page = *content.downloadPage, openURL] {
                                 // The dialog closes even without an opener, and whatever opening
                                 // returns.
                                 if (openURL) openURL(page);
                                 dialog->close();
                             });
        }
        auto* later = button(buttons, "Later", "later", QDialogButtonBox::RejectRole);
        // Later is the default button only when there is no Open button.
        later->setDefault(!content.downloadPage);
        QObject::connect(later, &QPushButton::clicked, dialog, &QDialog::close);
    } else {
        auto* ok = button(buttons, "OK", "ok", QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::close);
    }

    arrange(dialog, icon(dialog, content.warning, iconSize), text, buttons);
    return dialog;
}

QDialog* makeCheckProgressWindow(std::function<void()> cancel) {
    auto* window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QLatin1StringView("checkProgress"));
    window->setWindowTitle(localized("Software Update"));
    auto* text = new QVBoxLayout;
    text->addWidget(label(localized("Checking for updates…"), "checking", window, progressWidth));
    auto* bar = new QProgressBar(window);
    // A range of 0 to 0 shows a busy bar, with no measure.
    bar->setRange(0, 0); // no measure of how far a check came
    bar->setTextVisible(false);
    bar->setFixedWidth(progressWidth);
    text->addWidget(bar);
    auto* buttons = new QDialogButtonBox(window);
    auto* stop = button(buttons, "Cancel", "cancel", QDialogButtonBox::RejectRole);
    QObject::connect(stop, &QPushButton::clicked, window, &QDialog::reject);
    // Escape and the window's close button reject it too.
    QObject::connect(window, &QDialog::rejected, window, [cancel = std::move(cancel)] { cancel(); });
    arrange(window, icon(window, false, iconSize / 2), text, buttons);
    return window;
}

void showDownloadProgress(QDialog* window, std::int64_t received, std::optional<std::int64_t> expected) {
    constexpr int steps = 1000;
    // Found by the object name given in makeCheckProgressWindow.
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("checking")))
        label->setText(localized("Downloading the update…"));
    auto* bar = window->findChild<QProgressBar*>();
    // Without a positive expected size the bar stays busy, which also avoids dividing by zero.
    if (!bar || !expected || *expected <= 0) return;
    bar->setRange(0, steps);
    // For example, 250 of 1000 bytes gives 250 of 1000 steps. A count above the expected size is
    // clamped to the full bar.
    bar->setValue(int(std::min(received, *expected) * steps / *expected));
}

} // namespace updater
