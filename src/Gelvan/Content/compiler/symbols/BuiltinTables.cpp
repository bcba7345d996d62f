#include "compiler/symbols/BuiltinTables.h"

namespace gelvan {
namespace {

tInterfacePtr<cMessageDeclaration> MakeMessage(const builtin::tMethod& record) {
    auto message = MakeObject<cMessageDeclaration>();
    message->SetName(record.name);
    message->SetId(record.id);
    message->SetVersionMask(record.since);
    message->SetDeprecationMask(record.currentIn);
    for (const builtin::tParameter& entry : record.parameters) {
        auto parameter = MakeObject<cMemberDeclaration12>();
        parameter->SetType(entry.type);
        parameter->SetByReference(entry.byReference);
        parameter->SetArray(entry.array);
        message->AddParameter(std::move(parameter));
    }
    return message;
}

template <class Record>
Record* FindRecord(const TNameMap<tInterfacePtr<Record>>& records, std::u16string_view key) {
    const auto* record = Lookup(records, key);
    return record ? record->Get() : nullptr;
}

}  // namespace

const cBuiltinTables& cBuiltinTables::For(Markup markup) {
    static const cBuiltinTables tables11(Markup::V11);
    static const cBuiltinTables tables12(Markup::V12);
    return markup == Markup::V11 ? tables11 : tables12;
}

cBuiltinTables::cBuiltinTables(Markup markup) {
    LoadMessages(builtin::Owner::Base, nullptr, markup);
    for (const builtin::tClass& record : builtin::GetClasses()) {
        if (IsAvailable(record.since, markup)) LoadClass(record, markup);
    }
    for (const builtin::tConstant& constant : builtin::GetConstants()) {
        m_constants.emplace(constant.name, constant.value);
    }
}

void cBuiltinTables::LoadMessages(builtin::Owner owner, cClassDeclaration* ownerClass, Markup markup) {
    for (const builtin::tMethod& record : builtin::GetMethods()) {
        if (record.owner != owner || !IsAvailable(record.since, markup)) continue;

        // A signature that an earlier class has is one message, under the earlier id.
        const auto message = MakeMessage(record);
        const auto [entry, isNew] = m_messagesBySignature.try_emplace(message->GetSignature(), message);
        if (isNew) {
            tOverloads& overloads = m_overloads[message->GetName()];
            overloads.all.push_back(message.Get());
            if (!ownerClass) ++overloads.baseCount;
        }
        if (ownerClass) ownerClass->AddMessage(entry->second);
    }
}

void cBuiltinTables::LoadClass(const builtin::tClass& record, Markup markup) {
    const auto declaration = MakeObject<cClassDeclaration>(*this);
    declaration->SetName(record.name);
    declaration->SetId(static_cast<ItemId>(record.id));
    LoadMessages(record.id, declaration.Get(), markup);
    m_classes.emplace(record.name, declaration);

    if (record.objectName.empty()) return;
    const auto object = MakeObject<cObjectDeclaration>();
    object->SetName(record.objectName);
    object->SetId(declaration->GetId());
    object->SetClass(*declaration);
    m_objects.emplace(record.objectName, object);
}

OverloadList cBuiltinTables::GetOverloads(std::u16string_view name) const {
    const tOverloads* overloads = Lookup(m_overloads, name);
    return overloads ? OverloadList(overloads->all) : OverloadList();
}

OverloadList cBuiltinTables::GetBaseOverloads(std::u16string_view name) const {
    const tOverloads* overloads = Lookup(m_overloads, name);
    return overloads ? OverloadList(overloads->all).first(overloads->baseCount) : OverloadList();
}

const cMessageDeclaration* cBuiltinTables::FindMessage(std::u16string_view signature) const {
    return FindRecord(m_messagesBySignature, signature);
}

cClassDeclaration* cBuiltinTables::FindClass(std::u16string_view name) const {
    return FindRecord(m_classes, name);
}

cObjectDeclaration* cBuiltinTables::FindObject(std::u16string_view name) const {
    return FindRecord(m_objects, name);
}

std::optional<std::uint32_t> cBuiltinTables::FindConstant(std::u16string_view name) const {
    const std::uint32_t* value = Lookup(m_constants, name);
    return value ? std::optional(*value) : std::nullopt;
}

}  // namespace gelvan
