#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QDropEvent;
class QWidget;

namespace quorvel::ui {

class DropHighlight;

// Makes a whole screen a drop target for local files: a drag with files that the screen takes is accepted as a copy
// wherever it hovers, an accent frame shows while it does, and a drop hands the URLs over. Controls of the screen
// that take drops of their own (text fields, drop zones) are named with alsoOn(), so that files dropped there are
// taken by the screen too instead of becoming text.
class FileDropArea : public QObject
{
    Q_OBJECT

public:
    using Accepts = std::function<bool(const QList<QUrl>& urls)>;
    using Take = std::function<void(const QList<QUrl>& urls)>;

    // `highlightName` is the object name of the frame shown during a drag.
    FileDropArea(QWidget* screen, const QString& highlightName, Accepts accepts, Take take);

    void alsoOn(QWidget* control);
    DropHighlight* highlight() const { return m_highlight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offersFiles(const QDropEvent* event) const;
    void showHighlight(bool shown);

    QWidget* m_screen;
    DropHighlight* m_highlight;
    Accepts m_accepts;
    Take m_take;
};

} // namespace quorvel::ui
