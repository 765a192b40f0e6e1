#pragma once

#include <QString>

namespace quorvel::test {

// Points HOME and the XDG folders at a fresh temporary folder so that no test
// ever reads or writes the real user's files. Call before anything asks Qt for
// a standard location. Returns the temporary home folder.
QString isolateHome();

// Folder holding the golden vectors shipped with the tests.
QString vectorsDir();

} // namespace quorvel::test
