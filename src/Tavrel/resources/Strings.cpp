#include <Mordane/ModuleState.h>
#include <Tavrel/Resource.h>

namespace {

constexpr platform::TextEntry kStrings[] = {
    {IDD_REALLY_QUIT, "DlgCloseApp"},
    {IDD_SAVE_BEFORE_EXTERNAL_EDIT, "DlgSaveBeforeExEdit"},
    {IDD_WARN_UPDATE_ZEML_VERSION, "DlgWarnUpdateZEMLVersion"},
    {IDD_REALLY_DELETE_MRU, "DlgDeleteMRU"},
    {IDS_BYTES, "bytes"},
    {IDS_KILOBYTES, "KB"},
    {IDS_MEGABYTES, "MB"},
    {IDS_GIGABYTES, "GB"},
    {IDS_DONT_WARN_AGAIN, "Don't &warn me again."},
    {IDS_OPEN_SCENE, "Open scene\nOpenFile\n\nVellastrom XML files (*.zeml)|*.zeml|All files (*.*)|*.*||"},
    {IDS_SAVE_SCENE, "Save scene\nSaveFile\nzeml\nVellastrom XML files (*.zeml)|*.zeml|All files (*.*)|*.*||"},
    {IDS_EXPORT_STREAM, "Export stream\nExportFile\nzrf\nVellastrom streams (*.zrf)|*.zrf|All files (*.*)|*.*||"},
    {IDS_OPEN_IMAGE,
     "Open image file\nopenimage\n\nImage files|*.png;*.jpg;*.jpeg;*.gif;*.tga|Png files (*.png)|*.png|"
     "JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF files (*.gif)|*.gif|Targa files (*.tga)|*.tga|All files (*.*)|*.*||"},
    {IDS_ERROR_CAPTION, "Corvath - error"},
    {IDS_OPEN_VIDEO,
     "Open video file\nopenvideo\n\nVideo files|*.mov;*.qt;*.rm;*.wmv;*.asf;*.asx;*.mpg;*.mpeg|All files (*.*)|*.*||"},
    {IDS_AMPERSAND_IN_FILE_NAME,
     "The filename %s contains '&' which is a reserved char in XML.\n"
     "Please change your filename to import the file in Corvath."},
};

const CStringTable g_strings(kStrings);

}  // namespace
