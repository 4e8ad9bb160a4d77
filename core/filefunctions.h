#pragma once

#include <QString>

#include <functional>

// Copies one file (the source may be an embedded resource). Backslashes in the
// destination become slashes; equal paths count as done. Without overwrite an
// existing destination makes the copy fail.
bool copyFile(const QString &source, QString destination, bool overwrite);

enum class FileReplacement {
    Replaced,      // the new file is at the target, commit() succeeded, the old file is gone
    NotMoved,      // the new file could not be put in place; commit() did not run; nothing changed
    CommitFailed,  // commit() failed; the new file is back where it was, the old one at the target
    NotRestored,   // a failure, and a file could not be put back: the old one waits beside the target
};

// Puts `source` at `target` around commit(), which records the change
// elsewhere (a database row). A file already at `target` is moved aside to
// `target` + ".old" (".old.1", ".old.2" ... while that name is taken; a file
// set aside earlier is never touched) and deleted only once the new file is in
// place and commit() succeeded; on any failure it is put back, so the target
// never names a missing file because of this call. When it cannot be put back
// (NotRestored) `keptAs`, if given, is set to the path it waits at.
FileReplacement replaceFile(const QString &source, const QString &target, const std::function<bool()> &commit,
                            QString *keptAs = nullptr);

// Saves a picture and the row naming it as one step: with a draft file it is
// moved to `pictureFile` in `folder` around commit() (see replaceFile), without
// one only commit() runs. "" when both are done, else the sentence for the
// user; `what` names the record ("mood", "message").
QString storePictureWithRow(const QString &folder, const QString &draftFile, const QString &pictureFile,
                            const std::function<bool()> &commit, const QString &what);
