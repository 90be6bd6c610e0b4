// Arbitrary bytes as the shared tools settings file: loaded, the add-on's entry recorded and saved
// as every start does it; a file that loaded must load again after the save with the entry in it.
#include "framework/io/tools_settings_file.h"
#include "framework/io/xml_node.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::fresh_host();
    const char* path = "C:\\\\Users\\\\User\\\\AppData\\\\Roaming\\\\Graphisoft\\\\VantrelTools\\\\ArchiCAD "
                       "14\\\\VntTools.xml";
    fuzz_support::put_file(path, data, size);
    Archi_frame::tools_settings_file file;
    if (file.load(true))
    {
        (void)file.get_base_hotspots();
        if (file.set_plugin(u"Quillmarks", u"Vantrel Quillmarks", u"3263260299", u"3263260299", u"14.0.104.0",
                            u"143") &&
            file.save(false))
        {
            Archi_frame::tools_settings_file again;
            fuzz_support::check(again.load(false));
            fuzz_support::check(again.get_document()->find_child(u"Plugins") != nullptr);
        }
    }
    fuzz_support::remove_file(path);
    return 0;
}
