// A file of the host's file library, bound to a location. The binding checks the entry at once
// (`GetStatus`); reading and writing need an `Open` in a fitting mode.
#pragma once

#include "platform/gsroot/gs_types.h"
#include "platform/io/io_location.h"

namespace IO {

class File {
public:
    enum OnNotFound : Int32 { Fail = 0, Create = 1 };
    enum OpenMode : Int32 {
        ReadMode = 0,       // read only
        WriteMode = 1,      // write only, content kept
        WriteEmptyMode = 2, // write only, content dropped at opening
        ReadWriteMode = 3,  // read and write, content kept
        AppendMode = 4,     // write only, positioned at the end
    };
    // How a refused access is met; this file library only reports it.
    enum AccessDeniedTreatment : Int32 {
        AskOnAccessDenied = 0,
        RetryOnAccessDenied = 1,
        FailOnAccessDenied = 2
    };
    enum SeekOrigin : Int32 { FromStart = 0, CurrentPos = 1, FromEnd = 2 };

    // With Create a missing file is made empty (its folder must exist).
    explicit File(const Location& location, OnNotFound not_found = Fail);
    ~File(); // closes the file
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // NoError when a file is there (or was made); EntryNotFound when nothing is there, WrongEntryType
    // for a folder, another IO code when the binding failed.
    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // AlreadyOpen when open; ErrParam for an unknown mode; EntryNotFound, AccessDenied, WrongEntryType.
    GSErrCode Open(OpenMode mode, AccessDeniedTreatment treatment = FailOnAccessDenied);
    // NotOpen when not open.
    GSErrCode Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads `count` bytes (`*read` gets how many): PartialRead when the end came after some of them,
    // EndOfFile when nothing was left; NotOpen when not open for reading.
    GSErrCode ReadBin(char* destination, UInt32 count, UInt32* read = nullptr);
    // NotOpen when not open for writing; IOFailed (some bytes may be written) when the system fails.
    GSErrCode WriteBin(const char* source, UInt32 count, UInt32* written = nullptr);
    // ErrParam for an unknown origin or a position before the start; NotOpen when not open.
    GSErrCode Seek(SeekOrigin origin, Int64 offset);
    // NotOpen when not open; ErrParam for a null output.
    GSErrCode GetPosition(UInt64* position) const;
    // The length of the open file or, closed, of the bound entry; TooLarge when it needs more than 32 bits.
    GSErrCode GetDataLength(UInt32* length) const;
    GSErrCode GetDataLength(UInt64* length) const;
    // NotOpen when not open for writing.
    GSErrCode SetDataLength(UInt64 length);
    // The file's type and creator codes (0 and 0 when never set). Both answer EntryNotFound when
    // nothing is there, ErrParam for a null output.
    GSErrCode GetTypeInfo(UInt32* type, UInt32* creator) const;
    GSErrCode SetTypeInfo(UInt32 type, UInt32 creator);

private:
    Location location_;
    GSErrCode status_ = NoError;
    int fd_ = -1;
    OpenMode mode_ = ReadMode;
};

// Test hook: the write after `countdown` successful ones fails (and every one after it until reset),
// having written half of its bytes; a negative countdown turns failures off. Covers File::WriteBin and
// Folder::Copy.
void SetWriteFailureCountdown(long countdown);

} // namespace IO
