#include "widgets/MemoSizing.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace quorvel::ui {

int memoContentHeight(QTextEdit* memo)
{
    QTextDocument* document = memo->document();
    // The document wraps at the viewport's width only once the memo was laid out; ask for that width directly.
    const int width = memo->viewport()->width();
    if (width > 0 && !qFuzzyCompare(document->textWidth(), qreal(width)))
        document->setTextWidth(width);
    return int(std::ceil(document->size().height())) + 24;
}

void keepCaretInView(QTextEdit* memo, QScrollArea* box)
{
    QWidget* content = box->widget();
    if (!content)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    int wanted = 0;
    if (content->height() > box->viewport()->height()) {
        const int caretY = memo->viewport()->mapTo(content, memo->cursorRect().topLeft()).y();
        wanted = qMax(0, caretY - box->viewport()->height() + 100);
    }
    if (bar->value() != wanted)
        bar->setValue(wanted);
}

void fitMemo(QTextEdit* memo, QScrollArea* box)
{
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int height = qMax(50, memoContentHeight(memo) - 24 + 50);
    if (memo->height() != height)
        memo->setFixedHeight(height);
    if (QWidget* content = box->widget(); content && content->layout())
        content->layout()->activate();
    keepCaretInView(memo, box);
}

void emptyMemo(QTextEdit* memo)
{
    // A change from a blank to nothing makes the change handler run even when the memo was empty.
    memo->setPlainText(QStringLiteral(" "));
    memo->clear();
}

} // namespace quorvel::ui
