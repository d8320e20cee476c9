// The empty base that the alert classes share with the dialogs.
#pragma once

namespace Archi_frame {

class Archi_pane {};

} // namespace Archi_frame
