// The two small dialogs in which the user chooses the layouts whose revision-cloud labels are rebuilt
// or deleted, and whether drawings of other project files take part. The rebuild dialog answers the
// "Rebuild Revision Cloud Labels..." menu item; no menu item opens the delete dialog.
#pragma once

#include "dialog_base/archi_dialog.h"

class cloud_maintenace_base : public Archi_frame::Archi_dialog {
public:
    explicit cloud_maintenace_base(UInt16 resource_id);

    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;

    // The front window is a layout the register knows.
    static bool front_layout_known();
    // Some issue has a release that was not rolled back.
    static bool has_transmittal();

    Int32 scope = 0;
    UInt8 include_external = 0;
};

class cloud_maint_rebuild_dlg : public cloud_maintenace_base {
public:
    cloud_maint_rebuild_dlg();
    std::string name() const override { return "Rebuild Revision Cloud Dialog"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;
    // After OK the labels are rebuilt; what the rebuild could not do, the cloud manager tells.
    void run();
};

class cloud_maint_delete_dlg : public cloud_maintenace_base {
public:
    cloud_maint_delete_dlg();
    std::string name() const override { return "Delete Revision Cloud Dialog"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;
    void run();
};
