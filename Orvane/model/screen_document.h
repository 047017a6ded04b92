// The one-screen document: one screen with the programs chosen for it and
// every file its areas need, in one XML file (root "LED"). The USB-disk
// export writes it beside the controller data; the import reads it back.
// Media files of file areas and backgrounds travel inside it and are stored
// under "UserData" with new GUID texts when it is read.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <string_view>

#include "model/program_records.h"

namespace orvane {

// Writes the screen and the programs and areas of the record, in their
// order, to path (a temporary file renamed into place). A file that cannot
// be opened is carried without content. 1 when written; 0 when the record
// has no screen or the document could not be written whole (the old file
// then stays).
int WriteScreenDocument(const ScreenPrograms& programs, const QString& path);
// The same document handed to write piece by piece (where the caller puts
// it, e.g. straight onto a removable disk); 0 when write refused a piece.
int WriteScreenDocument(const ScreenPrograms& programs, const std::function<bool(std::string_view)>& write);

// Reads the document at path into the empty record: a new screen (no logo,
// no lock state, an empty guid) and a ProgramAreas with new program and area
// records per program; the caller owns them (DeleteRecords frees them).
// Records have no owners and no tree nodes. False, with the record
// untouched, when the file has no root "LED".
bool ReadScreenDocument(ScreenPrograms& programs, const QString& path);
// The same from the document's bytes (read by a caller that opened the file
// itself).
bool ReadScreenDocument(ScreenPrograms& programs, QByteArray bytes);

}  // namespace orvane
