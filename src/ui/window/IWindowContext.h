#pragma once

#include "TextIds.h"

#include <QString>

namespace quorvel::data {
class QuorvelSettings;
class ContactStore;
} // namespace quorvel::data

namespace quorvel::ui {

class IDialogs;

// What the pages need from the window that composes them: the language texts, the dialogs, and the settings
// object and contact store, which exist only while the window has run its start-up (null before).
class IWindowContext
{
public:
    virtual ~IWindowContext() = default;

    // The language text with this number in the current language.
    virtual QString languageText(int number) const = 0;
    QString languageText(TextId id) const { return languageText(static_cast<int>(id)); }
    virtual IDialogs& userDialogs() = 0;
    virtual data::QuorvelSettings* settings() = 0;
    virtual data::ContactStore* store() = 0;
};

} // namespace quorvel::ui
