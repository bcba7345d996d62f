// dialog-state NAME [hide|show]: prints whether the dialog is hidden, changes that if asked, and simply exits.
#include <Lunnet/IHidableDlgManager.h>
#include <platform/Components.h>

#include <cstdio>

int main(int argc, char** argv) {
    TComPtr<IHidableDlgManager> manager;
    if (argc < 2 || Failed(platform::CoCreateInstance(CLSID_HidableDlgManager, manager))) return 1;
    std::fputs(manager->GetDlgState(argv[1]) ? "hidden" : "shown", stdout);
    if (argc > 2) manager->SetDlgState(argv[1], std::string_view(argv[2]) == "hide");
}
