#pragma once

#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Kernel.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {

// The services of a compile, with an empty document's scope selected.
class InCompile : public testing::Test {
protected:
    InCompile() {
        ThrowIfFailed(CreateKernel());
        ThrowIfFailed(Library().DeclareScope(u"scene"));
        Symbols().SelectScope(u"scene");
    }
    ~InCompile() override { CloseDefaultContext(); }

    static cClassLibrary& Library() { return cCompilerObjectCatalog::GetClassLibrary(); }
    static cSymbolTable& Symbols() { return GetService<cSymbolTable>(); }
    static cScope& Scope() { return *Symbols().GetCurrentScope(); }
    static void Select12() { GetService<cVersionSelector>().SetVersion(u"1.2"); }

    template <class Record>
    static tInterfacePtr<Record> Named(cWStringView name) {
        auto record = CreateInstance<Record>();
        record->SetName(name);
        return record;
    }
};

}  // namespace gelvan
