#pragma once

#include <QString>

namespace quorvel::ui {

class IWindowContext;

// "Save the opener page": asks for a folder and writes the web page that opens and makes packages without the
// program there, under its own name or the next free one, then says where it went. Offered where a package or a
// contact file is handed to somebody (the encrypt result page, the share screen).
class OpenerPageSaver
{
public:
    // Whether this build carries the page; without it the offer is not shown.
    static bool isOffered();
    // Returns the path written, or an empty string when the user cancelled or writing failed (after saying why).
    static QString save(IWindowContext& context);
};

} // namespace quorvel::ui
