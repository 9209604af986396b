/*
 * Builds a plain-text editor view on QPlainTextEdit. Its widget keeps the vertical scroll range
 * counted in lines even while hidden. The editor pairs the widget with a coordinator that holds
 * the text binding. makeWidget sends each edit into the coordinator's binding unless `updating` is
 * set. updateWidget refreshes that binding, the enabled state and the font, then shows the bound
 * text through detail::showText with the same flag.
 */
#include "ui/TextEditor.h"

#include "TextFieldKinds.h"

#include "ui/EnvironmentKeys.h"
#include "ui/TextEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>

#include <algorithm>

namespace ui {

TextEditorWidget::TextEditorWidget() {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Each time Qt recomputes the range, this handler may replace it; measuring_ stops its own
    // setRange from re-entering.
    QObject::connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { measureScrollRangeAsShown(); });
}

void TextEditorWidget::measureScrollRangeAsShown() {
    // Only a hidden editor without centerOnScroll is remeasured; a shown one keeps Qt's range.
    if (isVisible() || centerOnScroll() || measuring_) return;
    // As a shown editor counts: the lines that fit from the end of the text are one page, and
    // the rest is the range.
    auto* layout = document()->documentLayout();
    const qreal visible = viewport()->rect().height() - document()->documentMargin() - 1;
    qreal y = 0;
    int fromBottom = 0;
    for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
        if (!block.isVisible()) continue;
        y += int(layout->blockBoundingRect(block).height());
        const int lines = block.layout()->lineCount();
        // Example: visible 100, blocks from the end 40 high each: y reaches 120 on the third
        // block, and its lines whose top lies above 20 are cut off and not counted.
        if (y > visible) {
            int line = 0;
            while (line < lines && int(block.layout()->lineAt(line).naturalTextRect().top()) < y - visible)
                ++line;
            fromBottom += lines - line;
            break;
        }
        fromBottom += lines;
    }
    measuring_ = true;
    // With 50 lines and 8 fitting, the range is 0 to 42; fewer lines than fit give 0.
    verticalScrollBar()->setRange(0, std::max(0, document()->lineCount() - fromBottom));
    verticalScrollBar()->setPageStep(fromBottom);
    measuring_ = false;
}

void TextEditorWidget::keyPressEvent(QKeyEvent* event) {
    QPlainTextEdit::keyPressEvent(event);
    // Accepting Escape after the base handling keeps it from reaching parent widgets.
    if (event->key() == Qt::Key_Escape) event->accept();
}

std::shared_ptr<TextEditor::Coordinator> TextEditor::makeCoordinator() const {
    return std::make_shared<Coordinator>(Coordinator{text_, false});
}

std::unique_ptr<TextEditorWidget> TextEditor::makeWidget(const Context& context) const {
    auto editor = std::make_unique<TextEditorWidget>();
    editor->setFrameShape(QFrame::NoFrame);
    editor->setTabChangesFocus(false);
    // Held weakly so the widget does not keep the coordinator alive; once it is gone, edits are
    // dropped.
    std::weak_ptr<Coordinator> coordinator = context.coordinator;
    auto* widget = editor.get();
    QObject::connect(widget, &QPlainTextEdit::textChanged, widget, [coordinator, widget] {
        auto c = coordinator.lock();
        // Skipped while updateWidget is showing new text, so showing it does not write it back
        // into the binding.
        if (c && !c->updating) c->text.set(widget->toPlainText().toStdString());
    });
    return editor;
}

void TextEditor::updateWidget(TextEditorWidget& editor, const Context& context) const {
    auto& coordinator = *context.coordinator;
    coordinator.text = text_;
    editor.setEnabled(context.environment.get<IsEnabledKey>());
    editor.setFont(context.environment.get<FontKey>().value_or(Font::body()).resolveForWidget(fontContext(context.environment)));
    detail::showText(editor, text_.get(), coordinator.updating);
}

} // namespace ui
