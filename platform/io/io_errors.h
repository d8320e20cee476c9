// Status codes of the host's file library. Every IO call answers NoError or one of these.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace IO {

constexpr GSErrCode EntryNotFound = GSErrCode(0x81010100);  // nothing is there (or no location)
constexpr GSErrCode AccessDenied = GSErrCode(0x81010101);   // the system refused the access
constexpr GSErrCode EndOfFile = GSErrCode(0x81010102);      // a read at the end: nothing was read
constexpr GSErrCode NotOpen = GSErrCode(0x81010103);        // the file is not open, or not in a fitting mode
constexpr GSErrCode EntryExists = GSErrCode(0x81010104);    // the target name is taken
constexpr GSErrCode WrongEntryType = GSErrCode(0x81010105); // a folder where a file is wanted, or back
constexpr GSErrCode BadName = GSErrCode(0x81010106);        // empty name, or one holding a separator or zero
constexpr GSErrCode TooLarge = GSErrCode(0x81010107);       // a length that the 32-bit form cannot hold
constexpr GSErrCode IOFailed = GSErrCode(0x81010108);       // any other failure of the file system
constexpr GSErrCode AlreadyOpen = GSErrCode(0x81010109);    // Open on a file that is open
// A read that met the end after some bytes: what was there has been read. Its low 16 bits are those of
// EntryNotFound, the class of "no more there".
constexpr GSErrCode PartialRead = GSErrCode(0x81020100);

} // namespace IO
