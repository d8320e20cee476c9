// Resources of a module: string tables, dialogs and named text blocks, read from the module's embedded
// resource text. A module's resources are registered once it is loaded; the active module is where
// string and dialog look-ups go when they name no module.
//
// Resource text, one entry after the other ('#' starts a comment line):
//   STR# <id> ["caption"]          localised string table; lines `<index> "text"`; then END
//   FSTR <id> ["caption"]          fixed (language-independent) string table, same body
//   DIALOG <id> <kind> <width> <height> "title"
//                                  then item lines `<number> <kind> <left> <top> <right> <bottom> "text"
//                                  [flag ...]`; then END. Flags are words or key=value.
//   BLOB <type> <id> "name"        a text block: every line up to END, each followed by "\r\n"
// Quoted texts are UTF-8 in the file with the escapes \" \\ \n \r \t; they are stored in the host
// code page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

using GSResModule = Int32;
constexpr GSResModule InvalidResModule = -1;
constexpr GSResModule CurrentResModule = -2; // "the active module" in look-ups

constexpr Int32 RS_LocalizedString = 0;
constexpr Int32 RS_FixedString = 1;

struct RS_dialog_item {
    Int16 number = 0;
    std::string kind;
    Int32 left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    std::vector<std::string> flags;
    // The value of a key=value flag; `fallback` when the item has none.
    std::string flag_value(const std::string& key, const std::string& fallback = {}) const;
    bool has_flag(const std::string& word) const;
};

struct RS_dialog {
    Int16 id = 0;
    std::string kind; // modal, modeless, palette, tabpage
    Int32 width = 0, height = 0;
    std::string title;
    std::vector<RS_dialog_item> items;
};

struct RS_blob {
    std::string type;
    Int16 id = 0;
    std::string name;
    std::string text;
};

struct RS_resources {
    std::map<Int16, std::vector<std::string>> localised_strings; // index 1 is element 0
    std::map<Int16, std::vector<std::string>> fixed_strings;
    std::map<Int16, RS_dialog> dialogs;
    std::map<std::pair<std::string, Int16>, RS_blob> blobs;
};

// Parses resource text; false, with the line and reason in `error`, when it is malformed.
bool RSParseResources(const char* text, USize size, RS_resources& out, std::string& error);

// Registers a module's resource text and answers its resource module; InvalidResModule (and the reason
// in `error`, when given) when the text is malformed.
GSResModule RSRegisterModule(const char* text, USize size, std::string* error = nullptr);
void RSUnregisterModule(GSResModule module);
// Answers the previously active module.
GSResModule RSSetActiveModule(GSResModule module);
GSResModule RSGetActiveModule();

// Copies string `index` (from 1) of table `id` with its terminator into `buffer`; false (buffer set to
// the empty text) when the module, table or string is missing or the buffer is too small.
bool RSGetIndString(char* buffer, USize bufferSize, Int16 id, Int32 index, GSResModule module,
                    Int32 stringType);
// Null when the module or resource is missing.
const RS_dialog* RSGetDialog(GSResModule module, Int16 id);
const RS_blob* RSGetBlob(GSResModule module, const std::string& type, Int16 id);
const RS_resources* RSGetResources(GSResModule module);
