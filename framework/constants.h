// Program-wide constants and type-name tables, read-only from load to unload.
// Tables and name lists are constexpr, so they are usable at any moment of load and unload (the
// application object's destructor still reads some of them). The small shared texts are std::string
// so that callers can join them to other texts directly; nothing reads them while the module loads.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/element_types.h"

namespace Archi_frame {

// --- Shared framework constants ---

inline const std::string digit_characters = "0123456789";
inline const std::string match_all_pattern = "*";
inline const std::string line_break = "\r\n";
inline const std::string white_space_characters = " \t\r\n";
inline const std::string tab_character = "\t";
inline const std::string list_separator = ",";
inline const std::string path_separator = "\\";
inline const std::string line_end = "\r\n";

inline constexpr double geometry_tolerance = 1e-5;
inline constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
inline constexpr double radians_per_degree = std::numbers::pi / 180.0;

// --- Type-name tables. Both end with an entry of code 0 and an empty name, where every search stops;
// the lookups are in framework/type_names.h. ---

struct element_type_name {
    std::int32_t code;
    std::string_view name;
};

// Not sorted by code (30 stands before 29, 20 after both); lookups walk it in this order.
inline constexpr std::array<element_type_name, 31> element_type_names = {{
    {api_wall_element, "Wall"},
    {api_column_element, "Column"},
    {api_window_element, "Window"},
    {api_door_element, "Door"},
    {api_object_element, "Object"},
    {api_lamp_element, "Lamp"},
    {api_slab_element, "Slab"},
    {api_roof_element, "Roof"},
    {api_mesh_element, "Mesh"},
    {api_dimension_element, "Dimension"},
    {api_radial_dimension_element, "RadialDimension"},
    {api_level_dimension_element, "LevelDimension"},
    {api_angle_dimension_element, "AngleDimension"},
    {api_text_element, "Text"},
    {api_label_element, "Label"},
    {api_zone_element, "Zone"},
    {api_hatch_element, "Hatch"},
    {api_line_element, "Line"},
    {api_arc_element, "Arc"},
    {api_circle_element, "Circle"},
    {api_spline_element, "Spline"},
    {api_hotspot_element, "Hotspot"},
    {api_cut_plane_element, "CutPlane"},
    {api_camera_element, "Camera"},
    {api_group_element, "Group"},
    {api_placed_drawing_element, "PlacedDrawing"},
    {api_section_element, "Section"},
    {api_polyline_element, "PolyLine"},
    {api_detail_element, "Detail"},
    {api_worksheet_element, "Worksheet"},
    {0, ""},
}};

struct attribute_type_name {
    std::int32_t code;
    std::string_view name;
};

inline constexpr std::array<attribute_type_name, 11> attribute_type_names = {{
    {api_pen_attribute, "Pen"},
    {api_layer_attribute, "Layer"},
    {api_line_type_attribute, "LineType"},
    {api_fill_type_attribute, "FillType"},
    {api_composite_attribute, "Composite"},
    {api_material_attribute, "Material"},
    {api_city_attribute, "City"},
    {api_layer_comb_attribute, "LayerCombo"},
    {api_zone_cat_attribute, "Zone"},
    {api_font_attribute, "Font"},
    {0, ""},
}};

// --- Excel export: cell data types ("ss:Type") and style ids ("ss:StyleID") of the Excel template ---

inline constexpr std::string_view excel_type_string = "String";
inline constexpr std::string_view excel_type_number = "Number";
inline constexpr std::string_view excel_type_date_time = "DateTime";

inline constexpr std::string_view excel_style_string_column = "StringColumn";
inline constexpr std::string_view excel_style_date_column = "DateColumn";
inline constexpr std::string_view excel_style_table_title = "TableTitle";
inline constexpr std::string_view excel_style_table_header = "TableHeader";
inline constexpr std::string_view excel_style_table_divider = "TableDivider";
inline constexpr std::string_view excel_style_transmittal_header1 = "TransmittalHeader1";
inline constexpr std::string_view excel_style_transmittal_header2 = "TransmittalHeader2";
inline constexpr std::string_view excel_style_transmittal_year = "TransmittalYear";
inline constexpr std::string_view excel_style_normal_left = "NormalLeft";
inline constexpr std::string_view excel_style_normal_center = "NormalCenter";

// The name under which the export's file dialog registers its file types with the file-type manager.
inline constexpr std::string_view export_file_type_id = "3d2824a6-6c2e-41cb-8722-2c58cff73275";

// --- Folder names: the add-on's own folder, and the host's folders in the user's settings ---

inline constexpr std::string_view tools_folder_name = "VelmoranTools";
inline constexpr std::string_view host_vendor_folder_name = "Graphisoft";
inline constexpr std::string_view host_version_folder_name = "ArchiCAD 14";

// --- Resource ids of the revision-cloud dialog. Not stored: the language offset is only known once
// the host has called the module, so every read adds the current one. ---

inline constexpr std::int32_t revision_cloud_dialog_base_id = 32431;
inline constexpr std::int32_t revision_cloud_palette_base_id = 32432;

constexpr std::int32_t revision_cloud_dialog_id(std::int32_t language_offset) {
    return revision_cloud_dialog_base_id + language_offset;
}
constexpr std::int32_t revision_cloud_palette_id(std::int32_t language_offset) {
    return revision_cloud_palette_base_id + language_offset;
}

} // namespace Archi_frame
