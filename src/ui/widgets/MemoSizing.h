#pragma once

class QScrollArea;
class QTextEdit;

namespace quorvel::ui {

// The height of a memo's laid-out text plus 24.
int memoContentHeight(QTextEdit* memo);

// Sizes a memo that shows no scroll bars of its own to its text (at least 50 high) and scrolls the box that holds
// it so that the caret stays in view.
void fitMemo(QTextEdit* memo, QScrollArea* box);

// Empties a memo so that its change handler runs even when it was empty already.
void emptyMemo(QTextEdit* memo);

// Scrolls the box so that the memo's caret is in view, when the box's content is higher than the box.
void keepCaretInView(QTextEdit* memo, QScrollArea* box);

} // namespace quorvel::ui
