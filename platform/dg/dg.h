// The dialog manager, all of it: dialogs, items, pop-ups, list boxes, list views and tree views.
#pragma once

#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_item.h"
#include "platform/dg/dg_list.h"
#include "platform/dg/dg_list_view.h"
#include "platform/dg/dg_popup.h"
#include "platform/dg/dg_tree_view.h"
