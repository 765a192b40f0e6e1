#pragma once

#include <QString>

namespace quorvel::ui {

class IWindowContext;

// The encrypt screen's voice note: looks for a microphone (a message when there is none), records into the
// recording file of the temporary folder and, when the recorder closes with OK, moves the recording to its
// "Audio_<time>.wav" name. Returns the path to attach, or empty when nothing is to be attached.
QString RecordVoiceNote(IWindowContext& context);

} // namespace quorvel::ui
