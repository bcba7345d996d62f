#include "xml/elements/media/ViewRecord.h"

#include <bit>
#include <cmath>

#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

using enum ViewAttribute;

// The transform comes in groups. A group is written when one of its attributes is given.
using Group = std::initializer_list<ViewAttribute>;
constexpr Group kGroups[] = {{X, Y}, {Rotate}, {ScaleX, ScaleY}, {Skew}, {CenterX, CenterY}};

constexpr unsigned kMaxFieldBits = 32;
constexpr unsigned kOpacityBits = 8;
constexpr std::uint8_t kOpaque = 255;
constexpr unsigned kRotateFractionBits = 4;
constexpr unsigned kExponentBits = 5;
// The width of the numbers is chosen as if an exponent had one bit less.
constexpr unsigned kSizingExponentBits = 4;
constexpr float kDefaultScale = 1;

bool IsMember(const cValue& value) {
    return value.GetTag() == ValueTag::String;
}

bool IsPresent(const cViewDeclaration& view, Group group) {
    return std::ranges::any_of(group, [&](ViewAttribute attribute) { return view.Has(attribute); });
}

// The value of an attribute of a group that is present.
cValue ValueOrDefault(const cViewDeclaration& view, ViewAttribute attribute) {
    cValue value = view.Get(attribute);
    if (view.Has(attribute)) return value;
    if (InfoOf(attribute).number == ValueTag::Float) {
        value.SetFloat(kDefaultScale);
    } else {
        value.SetLong(0);
    }
    return value;
}

// The bits of a number in two's complement.
unsigned SignedWidth(std::int64_t number) {
    return 1 + static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(number < 0 ? ~number : number)));
}

unsigned WidthOf(ViewAttribute attribute, const cValue& value) {
    if (value.GetTag() == ValueTag::Long) return SignedWidth(value.GetLong());
    if (value.GetTag() != ValueTag::Float) return 0;
    const unsigned width = SignedWidth(ScaleFloat(value.GetFloat(), kSizingExponentBits).mantissa);
    if (attribute == Rotate) return width;
    // The mantissa that is really written may have been doubled once more.
    return std::max(width, SignedWidth(ScaleFloat(value.GetFloat(), kExponentBits).mantissa));
}

// The one width of all numbers of the transform; 0 when it has none.
unsigned TransformWidth(const cViewDeclaration& view) {
    unsigned width = 0;
    for (const Group group : kGroups) {
        if (!IsPresent(view, group)) continue;
        for (const ViewAttribute attribute : group) {
            width = std::max(width, WidthOf(attribute, ValueOrDefault(view, attribute)));
        }
    }
    return width;
}

class cViewEncoder {
public:
    cViewEncoder(cStreamHandle& sink, const cViewDeclaration& view, const cClassDeclaration* viewClass)
        : m_writer(sink), m_view(view), m_class(viewClass) {}

    void Write() {
        m_writer.WriteUnsigned(m_view.GetId());
        m_writer.WriteUnsigned(m_class ? m_class->GetId() : 0);
        WriteIfMember(m_view.Get(State));
        WriteIfMember(m_view.Get(Frame));
        if (const cValue opacity = m_view.Get(Opacity); !WriteIfMember(opacity)) {
            m_writer.WriteBitField(m_view.Has(Opacity) ? opacity.GetByte() : kOpaque, kOpacityBits);
        }
        WriteTransform();
        m_writer.WriteBitField(m_view.GetMaterialCount(), kCountBits);
        for (const auto& material : m_view.GetMaterials()) m_writer.WriteUnsigned(material->GetId());
    }

private:
    bool WriteIfMember(const cValue& value) {
        m_writer.WriteFlag(IsMember(value));
        if (IsMember(value)) WriteMember(value);
        return IsMember(value);
    }

    void WriteMember(const cValue& name) {
        const auto member = m_class ? m_class->FindMember(name.GetString()) : std::nullopt;
        if (!member) throw errors::UnknownSymbol;
        m_writer.WriteUnsigned(member->index);
    }

    void WriteTransform() {
        const unsigned width = TransformWidth(m_view);
        const bool membersOnly = width == 0;
        for (const Group group : kGroups) m_writer.WriteFlag(IsPresent(m_view, group));
        m_writer.WriteFlag(membersOnly);
        if (!membersOnly) m_writer.WriteCountMinusOne(width);

        for (const Group group : kGroups) {
            if (!IsPresent(m_view, group)) continue;
            if (!membersOnly) {
                for (const ViewAttribute attribute : group) m_writer.WriteFlag(IsMember(m_view.Get(attribute)));
            }
            for (const ViewAttribute attribute : group) WriteValue(attribute, width);
        }
    }

    void WriteValue(ViewAttribute attribute, unsigned width) {
        const cValue value = ValueOrDefault(m_view, attribute);
        if (IsMember(value)) {
            WriteMember(value);
        } else if (value.GetTag() == ValueTag::Long) {
            m_writer.WriteBitField(value.GetLong(), width);
        } else if (attribute == Rotate) {
            // Fixed point; a tie rounds towards +infinity.
            const double scaled = std::floor(std::ldexp(double{value.GetFloat()}, kRotateFractionBits) + 0.5);
            m_writer.WriteBitField(static_cast<std::int64_t>(scaled), width + kRotateFractionBits);
        } else {
            m_writer.WriteFloat(value.GetFloat(), width, kExponentBits);
        }
    }

    cBitWriter m_writer;
    const cViewDeclaration& m_view;
    const cClassDeclaration* m_class;
};

}  // namespace

std::optional<ViewAttribute> FindUnwritableAttribute(const cViewDeclaration& view) {
    for (const tViewAttributeInfo& info : kViewAttributes) {
        if (WidthOf(info.attribute, view.Get(info.attribute)) > kMaxFieldBits) return info.attribute;
    }
    const bool rotates = view.Get(Rotate).GetTag() == ValueTag::Float;
    if (rotates && TransformWidth(view) + kRotateFractionBits > kMaxFieldBits) return Rotate;
    return std::nullopt;
}

void WriteViewRecord(cBitWriter& writer, const cViewDeclaration& view, const cClassDeclaration* viewClass) {
    cStreamHandle body;
    cViewEncoder(body, view, viewClass).Write();
    BeginRecord(writer, RecordKind::View, body.GetSizeInBits());
    writer.WriteStream(body);
}

}  // namespace gelvan
