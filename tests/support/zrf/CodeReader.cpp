#include <support/zrf/CodeReader.h>

#include <array>
#include <bit>
#include <charconv>
#include <string_view>

namespace test::zrf {
namespace {

// The 7 bits that open an instruction.
enum class Instruction : std::uint32_t {
    Assign = 0b1000001,
    Call = 0b1000010,
    Return = 0b1000011,
    Break = 0b1000100,
    Super = 0b1000101,
    Redim = 0b1000110,
    If = 0b1000111,
    While = 0b1001001,
    DoWhile = 0b1001010,
    Switch = 0b1001011,
    Block = 0b1001100,
    Literal = 0b1010001,
    LoadVariable = 0b1010010,
    LoadMember = 0b1010011,
    This = 0b1010100,
    Binary = 0b1011000,
    Prefix = 0b1011001,
    StoreVariable = 0b1100001,
    StoreMember = 0b1100010,
};

enum class Literal : std::uint32_t {
    Long = 1,
    Bool = 2,
    Float = 3,
    Object = 4,
    String = 6,
    Method = 7,
    Class = 9,
    View = 10,
    Bitmap = 11,
    Constant = 12,
    Null = 13,
};

// By operation number.
constexpr std::array kBinaryOperators = {"+",  "-",  "*",  "/", "&", "|",  "^",  "&&", "||",
                                         "^^", "==", "!=", "<", ">", "<=", ">=", "%"};
constexpr std::array kPrefixOperators = {"+", "-", "~", "!", "long", "float", "bool", "string", "handle"};
constexpr std::uint32_t kFirstConversion = 4;

template <class Number, typename... Format>
std::string ToText(Number number, Format... format) {
    std::array<char, 64> buffer{};
    return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, format...).ptr};
}

// Each function reads its parts into named locals first: the order in which '+' evaluates its operands is open.
class CodeReader {
public:
    CodeReader(BitReader& reader, const Names& names) : m_reader(reader), m_names(names) {}

    std::string Body() {
        m_reader.Require(NextInstruction() == Instruction::Block, "a body is no block");
        return Statements();
    }

private:
    Instruction NextInstruction() { return static_cast<Instruction>(m_reader.Field(7)); }

    bool Accept(std::string_view bits) {
        if (!m_reader.IsAt(bits)) return false;
        m_reader.Field(static_cast<unsigned>(bits.size()));
        return true;
    }

    void Expect(std::string_view bits) {
        if (!Accept(bits)) m_reader.Fail("expected " + std::string(bits));
    }

    std::string Named(const std::string& number) const {
        const auto name = m_names.find(number);
        return name == m_names.end() ? number : name->second;
    }

    std::string Statements() {
        std::string text;
        Expect("1");
        while (Accept("11")) text += (text.empty() ? "" : " ") + Statement();
        Expect("00");
        return text;
    }

    std::string Statement() {
        switch (NextInstruction()) {
            case Instruction::Assign: return Assignment();
            case Instruction::Call: return Call();
            case Instruction::Return: Expect("100"); return "return;";
            case Instruction::Break: Expect("100"); return "break;";
            case Instruction::Super: Expect("1"); return "super" + Arguments("11", "10", "00");
            case Instruction::Redim: return Redim();
            case Instruction::If: return If();
            case Instruction::While: return Loop(true);
            case Instruction::DoWhile: return Loop(false);
            case Instruction::Switch: return Switch();
            case Instruction::Block: return "{" + Statements() + "}";
            default: m_reader.Fail("no statement");
        }
    }

    std::string Assignment() {
        Expect("110");
        const std::string target = Store();
        Expect("11");
        const std::string value = Expression();
        Expect("00");
        return target + "=" + value + ";";
    }

    std::string Call() {
        Expect("01101");
        const std::string target = Expression();
        Expect("1100");
        const std::string method = Expression();
        return (target == "this" ? "" : target + ".") + method + Arguments("1111", "1110", "0000");
    }

    std::string Arguments(std::string_view byValue, std::string_view byReference, std::string_view end) {
        std::string text;
        while (!Accept(end)) {
            if (!text.empty()) text += ",";
            if (Accept(byValue)) {
                text += Expression();
            } else {
                Expect(byReference);
                text += "&" + Store();
            }
        }
        return "(" + text + ");";
    }

    std::string Redim() {
        Expect("0001");
        const std::string prefix = m_reader.Flag() ? "m" : "v";
        return "redim " + Variable(prefix) + ";";
    }

    std::string If() {
        Expect("01111");
        std::string text = "if(" + Expression() + ")";
        Expect("1110");
        text += Statement();
        if (Accept("1101")) text += "else" + Statement();
        Expect("0000");
        return text;
    }

    std::string Loop(bool testedFirst) {
        Expect("111");
        const std::string condition = "while(" + Expression() + ")";
        Expect("10");
        const std::string body = Statement();
        Expect("00");
        return testedFirst ? condition + body : "do" + body + condition + ";";
    }

    std::string Switch() {
        Expect("01111");
        const std::string selector = Expression();
        std::string labels;
        const auto addLabel = [&](const std::string& label) {
            labels += (labels.empty() ? "" : " ") + label + ":";
            while (Accept("1110")) labels += " " + Statement();
        };
        while (Accept("1101")) addLabel("case " + Expression());
        if (Accept("0010")) addLabel("default");
        Expect("0000");
        return "switch(" + selector + "){" + labels + "}";
    }

    std::string Store() {
        const Instruction store = NextInstruction();
        m_reader.Require(store == Instruction::StoreVariable || store == Instruction::StoreMember, "no store");
        Expect("00010");
        return Variable(store == Instruction::StoreMember ? "m" : "v");
    }

    std::string Variable(const std::string& prefix) {
        std::string text = Named(prefix + ToText(SmallNumber()));
        if (Accept("1111")) text += "[" + Expression() + "]";
        Expect("0000");
        return text;
    }

    std::uint32_t SmallNumber() {
        if (m_reader.Flag()) return m_reader.Field(4);
        Expect("00");
        const std::uint32_t number = m_reader.Field(8);
        m_reader.Require(number >= 16, "a small number in the byte form");
        return number;
    }

    std::string Expression(bool inner = false) {
        switch (NextInstruction()) {
            case Instruction::Literal: return LiteralOperand();
            case Instruction::LoadVariable: Expect("00010"); return Variable("v");
            case Instruction::LoadMember: Expect("00010"); return Variable("m");
            case Instruction::This: Expect("100"); return "this";
            case Instruction::Binary: return inner ? "(" + Binary() + ")" : Binary();
            case Instruction::Prefix: return Prefix(inner);
            default: m_reader.Fail("no expression");
        }
    }

    std::uint32_t Operation(std::size_t count) {
        Expect("00010");
        const std::uint32_t operation = SmallNumber();
        m_reader.Require(operation < count, "no operation");
        Expect("1111");
        return operation;
    }

    std::string Binary() {
        const std::string sign = kBinaryOperators.at(Operation(kBinaryOperators.size()));
        const std::string left = Expression(true);
        Expect("1110");
        const std::string right = Expression(true);
        Expect("0000");
        return left + sign + right;
    }

    std::string Prefix(bool inner) {
        const std::uint32_t operation = Operation(kPrefixOperators.size());
        const std::string sign = kPrefixOperators.at(operation);
        const std::string operand = Expression(operation < kFirstConversion);
        Expect("0000");
        if (operation >= kFirstConversion) return sign + "(" + operand + ")";
        return inner ? "(" + sign + operand + ")" : sign + operand;
    }

    std::string LiteralOperand() {
        Expect("00010");
        std::string text = LiteralValue(static_cast<Literal>(SmallNumber()));
        Expect("0000");
        return text;
    }

    std::string LiteralValue(Literal type) {
        switch (type) {
            case Literal::Long: return ToText(static_cast<std::int32_t>(Integer()));
            case Literal::Bool: Expect("1000"); return m_reader.Flag() ? "true" : "false";
            case Literal::Float: return Float();
            case Literal::String: return String();
            case Literal::Object: return Named("object#" + ToText(Integer()));
            case Literal::Method: return Named("method#0x" + ToText(Integer(), 16));
            case Literal::Class: return Named("class#" + ToText(Integer()));
            case Literal::View: return Named("view#" + ToText(Integer()));
            case Literal::Bitmap: return Named("bitmap#" + ToText(Integer()));
            case Literal::Constant: return Named("constant#" + ToText(Integer()));
            case Literal::Null: m_reader.Require(Integer() == 0, "null with a value"); return "null";
        }
        m_reader.Fail("no literal");
    }

    std::uint32_t Integer() {
        Expect("010");
        return m_reader.Field(32);
    }

    std::string Float() {
        Expect("011");
        const std::string text = ToText(std::bit_cast<float>(m_reader.Field(32)));
        return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
    }

    // Quotes, back-slashes and whatever is not printable ASCII read as \xNN.
    std::string String() {
        Expect("1000");
        const bool shortLength = m_reader.Flag();
        const std::uint32_t length = m_reader.Field(shortLength ? 8 : 32);
        m_reader.Require(shortLength == (length < 255), "a string length in the wrong form");
        std::string text = "\"";
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t byte = m_reader.Field(8);
            if (byte >= ' ' && byte <= '~' && byte != '"' && byte != '\\') {
                text += static_cast<char>(byte);
            } else {
                text += (byte < 16 ? "\\x0" : "\\x") + ToText(byte, 16);
            }
        }
        return text + "\"";
    }

    BitReader& m_reader;
    const Names& m_names;
};

}  // namespace

std::string ReadCode(BitReader& reader, const Names& names) {
    return CodeReader(reader, names).Body();
}

}  // namespace test::zrf
