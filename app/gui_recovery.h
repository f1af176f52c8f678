// Recovery after a crash. While the document has unsaved changes it is
// written, kAutosaveSeconds after the first change that is not yet on disk,
// to a recovery file of this run in the state folder (FileLocations::
// StateFolder: config/ beside a portable copy, else $XDG_STATE_HOME/tavlen),
// atomically and without touching the document itself. SIGTERM and SIGHUP
// write it once more before the program ends. Save, Don't Save and Exit
// remove it.
//
// Each run names its files recovery-<time>-<pid>.dat and keeps a lock on
// recovery-<time>-<pid>.lock while it runs, so the next start can tell a
// file left by a run that died (lock free) from one of a run still going.
// At start-up such a file is offered, with a word when its document changed
// on disk since; only the user's answer removes it. A file that cannot be
// read is set aside as .damaged with a message, and never offered again.
#ifndef TAVLEN_APP_GUI_RECOVERY_H
#define TAVLEN_APP_GUI_RECOVERY_H

#include <string>

// Short enough that a crash costs a few words; long enough that a writer
// typing steadily causes a write only now and then.
constexpr double kAutosaveSeconds = 3.0;

// Start-up, once the lyrics buffers exist: autosave after changes, and the
// SIGTERM and SIGHUP handlers.
void StartRecovery();
// Start-up, once the main window shows: offers files left by runs that died.
void OfferRecovery();
// Writes this run's recovery file now (the autosave does it on its own,
// and tells the user when it fails and when it works again). False, with
// the reason when asked, when it could not be written.
bool WriteRecoveryFile(std::string* reason = nullptr);
// The document was saved or its changes dropped: no recovery file is needed.
void RemoveRecoveryFile();
// This run's recovery file, "" before it is first written.
std::string RecoveryFilePath();

#endif
