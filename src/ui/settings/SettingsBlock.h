#pragma once

#include "TextIds.h"

#include <QFrame>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel::data {
class QuorvelSettings;
}

namespace quorvel::ui {

class ActionButton;

// One card of the settings screen: a heading over the block's own controls. A block shows its part of the settings
// object (load) and writes what the user chose back into it (save); it says `changed` when the user changed
// something that save() would write. Loading never emits `changed`.
class SettingsBlock : public QFrame
{
    Q_OBJECT

public:
    // `name` names the card, `titleName` its heading (both object names, which the language texts go by).
    SettingsBlock(const QString& name, const QString& titleName, QWidget* parent);

    virtual void load(const data::QuorvelSettings& settings) = 0;
    // Blocks that only act (buttons, links) have nothing to save.
    virtual void save(data::QuorvelSettings& /*settings*/) const { }
    // Language texts by number.
    using TextSource = std::function<QString(TextId number)>;
    // The heading and the controls in the current language.
    virtual void showLanguageTexts(const TextSource& text) = 0;
    // The accessible names and texts this block derives from what it shows; run after showLanguageTexts.
    virtual void applyTexts() { }

signals:
    void changed();

protected:
    QVBoxLayout* body() const;
    QLabel* title() const { return m_title; }
    // A small icon button that the pointer recolours.
    static ActionButton* makeHoverIconButton(const QString& name, const QString& icon, QWidget* parent);

private:
    QLabel* m_title;
};

} // namespace quorvel::ui
