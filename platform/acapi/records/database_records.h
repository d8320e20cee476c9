// Records of the database, environment and automation requests on drawings and stories: the zoom box
// ('GZOM', 'SZOM'), the story settings ('GSTO') and the story command ('CSTO').
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

// 'GZOM' fills it; 'SZOM' takes it (no box: the whole drawing).
struct API_Box {
    double x_min;
    double y_min;
    double x_max;
    double y_max;
};
static_assert(offsetof(API_Box, y_min) == 8);
static_assert(offsetof(API_Box, x_max) == 16);
static_assert(offsetof(API_Box, y_max) == 24);
static_assert(sizeof(API_Box) == 32);

// 'RBLD': what to rebuild; 1 the current window.
struct API_RebuildPars {
    Int32 what;
};
static_assert(sizeof(API_RebuildPars) == 4);

// 'GSTO': the project's stories. `entries` holds (last_story - first_story + 1) API_StoryEntry
// records in story order; the caller frees it.
struct API_StoryInfo {
    Int16 first_story;  // +0
    Int16 last_story;   // +2
    Int16 active_story; // +4: the story index active in the host
    UInt8 padding0[2];  // +6
    char** entries;     // +8
    UInt8 padding1[104];
};
static_assert(std::is_standard_layout_v<API_StoryInfo>);
static_assert(offsetof(API_StoryInfo, first_story) == 0);
static_assert(offsetof(API_StoryInfo, last_story) == 2);
static_assert(offsetof(API_StoryInfo, active_story) == 4);
static_assert(offsetof(API_StoryInfo, entries) == 8);
static_assert(sizeof(API_StoryInfo) == 120);

struct API_StoryEntry {
    Int16 index;       // +0
    UInt8 padding0[6]; // +2
    double level;      // +8
    char name[48];     // +16: zero-terminated, host code page
};
static_assert(offsetof(API_StoryEntry, index) == 0);
static_assert(offsetof(API_StoryEntry, level) == 8);
static_assert(offsetof(API_StoryEntry, name) == 16);
static_assert(sizeof(API_StoryEntry) == 64);

// 'CSTO': one change of the stories.
struct API_StoryCommand {
    Int32 action;      // +0: see api_story_action
    Int16 index;       // +4: the story acted on
    UInt8 padding0[2]; // +6
    double value;      // +8: a level
    UInt8 padding1[8]; // +16
    char name[32];     // +24: zero-terminated, at most 31 characters
    UInt8 padding2[16];
};
static_assert(offsetof(API_StoryCommand, action) == 0);
static_assert(offsetof(API_StoryCommand, index) == 4);
static_assert(offsetof(API_StoryCommand, value) == 8);
static_assert(offsetof(API_StoryCommand, name) == 24);
static_assert(sizeof(API_StoryCommand) == 72);

// What the host does for each story action.
enum api_story_action : Int32 {
    api_story_activate = 0,     // make the story the active one
    api_story_delete = 1,       // remove the story
    api_story_insert_above = 2, // a new story (value = level, name) right above it
    api_story_insert_below = 3, // a new story (value = level, name) right below it
    api_story_set_level = 4,    // its level becomes the value
};
