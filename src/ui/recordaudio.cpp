#include "recordaudio.h"

namespace quorvel::ui {

QString RecordVoiceNote(IWindowContext&)
{
    // The recorder is still to come.
    return {};
}

} // namespace quorvel::ui
