/*
 * Turns type ids and stored class names into element objects and answers questions about each
 * kind, chiefly from the one table kKinds. The lookups by id and by class name, and the block
 * flags, are built from that table on first use and then kept. CreateElement goes from id to row
 * to the row's factory function; CreateLadderObject does the same from a class name, after
 * handling pages and rungs itself. An unknown id yields a null element, whereas an unknown class
 * name yields a null pointer.
 */
#include "model/element_kinds.h"

#include <array>
#include <unordered_map>

#include "elements/instruction_elements.h"
#include "model/lad_page.h"
#include "model/lad_rung.h"
#include "model/structural_cells.h"

namespace {
// Gives each class a factory of the same signature, so a table row can hold it as a plain function
// pointer. The new object gets its type id from its default constructor, not from the row, so the
// two have to agree.
template <class T>
std::unique_ptr<CBasicElm> Make() {
    return std::make_unique<T>();
}

// Palettes: A 2011 (arithmetic, logic, compare), B 2010 (structural), C 2012 (bit, timer,
// counter, flow), D 2013 (the rest).
constexpr int A = 2011, B = 2010, C = 2012, D = 2013, none = 0;

// The rows need no sorting, but ids and class names have to be unique: for a repeated id the later
// row wins in FindElementKind, for a repeated name the earlier one in FindElementKindByClass.
// Changing a className leaves cells stored under the old name unresolved. It need not resemble the
// mnemonic, as CTSWElm with "TS" shows.
const ElementKind kKinds[] = {
    {13200, "CBrnh0Elm", "BRNH0", "Branch Element \"0\"", 1, 1, none, &Make<CBrnh0Elm>},
    {13203, "CBrnh3Elm", "BRNH3", "Branch Element \"3\"", 1, 1, B, &Make<CBrnh3Elm>},
    {13205, "CBrnh5Elm", "BRNH5", "Branch Element \"5\"", 1, 1, B, &Make<CBrnh5Elm>},
    {13206, "CBrnh6Elm", "BRNH6", "Branch Element \"6\"", 1, 1, B, &Make<CBrnh6Elm>},
    {13207, "CBrnh7Elm", "BRNH7", "Branch Element \"7\"", 1, 1, B, &Make<CBrnh7Elm>},
    {13209, "CBrnh9Elm", "BRNH9", "Branch Element \"9\"", 1, 1, B, &Make<CBrnh9Elm>},
    {13210, "CBrnh10Elm", "BRNH10", "Branch Element \"10\"", 1, 1, B, &Make<CBrnh10Elm>},
    {13211, "CBrnh11Elm", "BRNH11", "Branch Element \"11\"", 1, 1, B, &Make<CBrnh11Elm>},
    {13212, "CBrnh12Elm", "BRNH12", "Branch Element \"12\"", 1, 1, B, &Make<CBrnh12Elm>},
    {13213, "CBrnh13Elm", "BRNH13", "Branch Element \"13\"", 1, 1, B, &Make<CBrnh13Elm>},
    {13214, "CBrnh14Elm", "BRNH14", "Branch Element \"14\"", 1, 1, B, &Make<CBrnh14Elm>},
    {13215, "CBrnh15Elm", "BRNH15", "Branch Element \"15\"", 1, 1, B, &Make<CBrnh15Elm>},
    {13216, "CBoxElm", "BOX", "", 1, 1, none, &Make<CBoxElm>},
    {13220, "CNullElm", "NULL", "Null Element", 1, 1, B, &Make<CNullElm>},
    {13221, "CPwrdElm", "PWRD", "Power First Class", 1, 1, none, &Make<CPwrdElm>},
    {13222, "CPwreElm", "PWRE", "Power Second Classs", 1, 1, none, &Make<CPwreElm>},
    {13223, "CGnddElm", "GNDD", "Ground First Class", 1, 1, none, &Make<CGnddElm>},
    {13224, "CGndeElm", "GNDE", "Ground Second Class", 1, 1, none, &Make<CGndeElm>},

    {16001, "CNOCElm", "NOC", "Normally Open Contact", 1, 1, C, &Make<CNOCElm>},
    {16002, "CNCCElm", "NCC", "Normally Close contact", 1, 1, C, &Make<CNCCElm>},
    {16003, "CPOSElm", "POS", "Positive Going One Shot", 1, 1, C, &Make<CPOSElm>},
    {16004, "CNOSElm", "NOS", "Negative Going One Shot", 1, 1, C, &Make<CNOSElm>},
    {16005, "CCOEElm", "COE", "Coil Energize", 1, 1, C, &Make<CCOEElm>},
    {16006, "CCODElm", "COD", "Coil De-energize", 1, 1, C, &Make<CCODElm>},
    {16007, "CTONElm", "TON", "ON Delay Timer", 2, 2, C, &Make<CTONElm>},
    {16008, "CTOFElm", "TOF", "OFF Delay Timer", 2, 2, C, &Make<CTOFElm>},
    {16009, "CTSSElm", "TSS", "Single Shot Timer", 2, 2, C, &Make<CTSSElm>},
    {16010, "CTRTElm", "TRT", "Retentive Timer", 2, 2, C, &Make<CTRTElm>},
    {16011, "CUCTElm", "UCT", "Up Counter", 2, 2, C, &Make<CUCTElm>},
    {16012, "CDCTElm", "DCT", "Down Counter", 2, 2, C, &Make<CDCTElm>},
    {16013, "CJCSElm", "JCS", "Jump Control Set", 1, 1, C, &Make<CJCSElm>},
    {16014, "CJCRElm", "JCR", "Jump Control Reset", 1, 1, C, &Make<CJCRElm>},
    {16015, "CMCSElm", "MCS", "Master Control Set", 1, 1, C, &Make<CMCSElm>},
    {16016, "CMCRElm", "MCR", "Master Control Reset", 1, 1, C, &Make<CMCRElm>},
    {16017, "CJSRElm", "JSR", "Jump to subroutine", 1, 1, C, &Make<CJSRElm>},
    {16018, "CLBLElm", "LBL", "Label", 1, 1, C, &Make<CLBLElm>},
    {16019, "CRETElm", "RET", "Return", 1, 1, C, &Make<CRETElm>},
    {16020, "CENDElm", "END", "End", 1, 1, C, &Make<CENDElm>},
    {16021, "CAddElm", "ADD", "Addition", 2, 2, A, &Make<CAddElm>},
    {16023, "CSubElm", "SUB", "Subtraction", 2, 2, A, &Make<CSubElm>},
    {16025, "CMulElm", "MUL", "Multiplication", 2, 2, A, &Make<CMulElm>},
    {16026, "CDivElm", "DIV", "Division", 2, 2, A, &Make<CDivElm>},
    {16027, "CRTElm", "RT", "Square Root", 2, 2, A, &Make<CRTElm>},
    {16028, "CAndElm", "AND", "Logic AND", 2, 2, A, &Make<CAndElm>},
    {16029, "COrElm", "OR", "Logic OR", 2, 2, A, &Make<COrElm>},
    {16030, "CXorElm", "XOR", "Logic XOR", 2, 2, A, &Make<CXorElm>},
    {16031, "CNotElm", "NOT", "Logic NOT", 2, 2, A, &Make<CNotElm>},
    {16032, "CTestElm", "TEST", "Logic TEST", 2, 2, A, &Make<CTestElm>},
    {16033, "CNegElm", "NEG", "2' Complement", 2, 2, A, &Make<CNegElm>},
    {16034, "CRtrElm", "RTR", "Rotate Right", 2, 2, A, &Make<CRtrElm>},
    {16035, "CRtlElm", "RTL", "Rotate Left", 2, 2, A, &Make<CRtlElm>},
    {16042, "CCMPElm", "CMP", "Compare", 2, 3, A, &Make<CCMPElm>},
    {16043, "CULElm", "UL", "Upper Limit", 2, 2, D, &Make<CULElm>},
    {16044, "CLLElm", "LL", "Lower Limit", 2, 2, D, &Make<CLLElm>},
    {16045, "CMaxElm", "MAX", "Maximum", 2, 2, D, &Make<CMaxElm>},
    {16046, "CMinElm", "MIN", "Minimum", 2, 2, D, &Make<CMinElm>},
    {16047, "CAveElm", "AVE", "Average", 2, 2, D, &Make<CAveElm>},
    {16048, "CTinzElm", "TINZ", "Table Initialzation", 2, 2, D, &Make<CTinzElm>},
    {16049, "CMuxElm", "MUX", "Multiplexer", 2, 2, D, &Make<CMuxElm>},
    {16050, "CDeMuxElm", "DEMUX", "Demultiplexer", 2, 2, D, &Make<CDeMuxElm>},
    {16051, "CMovElm", "MOV", "Move", 2, 2, D, &Make<CMovElm>},
    {16052, "CBinElm", "BIN", "Binary Conversion", 2, 2, D, &Make<CBinElm>},
    {16053, "CBCDElm", "BCD", "BCD Conversion", 2, 2, D, &Make<CBCDElm>},
    {16059, "CFFElm", "FF", "Flip-Flop", 2, 2, D, &Make<CFFElm>},
    {16063, "CDateElm", "DATE", "Get Date", 2, 2, D, &Make<CDateElm>},
    {16064, "CTimeElm", "TIME", "Get Time", 2, 2, D, &Make<CTimeElm>},
    {16065, "CTSWElm", "TS", "Time Switch", 2, 2, D, &Make<CTSWElm>},
};

// A row in kKinds needs a class to create; these ids have only a text, so CreateElement answers
// them with a null element.
struct Description {
    int id;
    const char* text;
};
// Ids with a description but no element kind.
const Description kOtherDescriptions[] = {
    {16022, "Double Length Addition"},   {16024, "Double Length Subtraction"},
    {16054, "Double Length BCD Conversion"}, {16055, "Sine"},
    {16056, "Arc-Sine"},                 {16057, "Cosine"},
    {16058, "Arc-Cosine"},               {16060, "Step Sequence Initialize"},
    {16061, "Step Sequence Input"},      {16062, "Step Sequence Output"},
    {16066, "None"},
};

// The block flags over 16007..16065, as the placement code has always looked them up.
std::array<int, elementtype::kLastBlock - elementtype::kFirstBlock + 1> BuildBlockTable() {
    std::array<int, elementtype::kLastBlock - elementtype::kFirstBlock + 1> table{};
    // Structural ids lie below the range and are skipped. TON (16007, 2 x 2) sets slot 0, JCS
    // (16013, 1 x 1) leaves slot 6 at 0, and CMP (16042, 2 x 3) sets slot 35. Ids without a row,
    // such as 16022, keep the initial 0.
    for (const ElementKind& kind : kKinds)
        if (kind.type >= elementtype::kFirstBlock && kind.type <= elementtype::kLastBlock)
            table[kind.type - elementtype::kFirstBlock] = (kind.columns * kind.rows > 1) ? 1 : 0;
    return table;
}
}  // namespace

std::span<const ElementKind> ElementKinds() { return kKinds; }

namespace {
// Direct lookup over the two id ranges; elements are made by the ten thousand when a large
// program is built.
constexpr int kStructuralFirst = 13200, kStructuralLast = 13224;
// Both ends count, which is why the array sizes below add 1: 25 structural slots and 65
// instruction slots. A new kind beyond either end needs these limits widened along with its row.
constexpr int kInstructionFirst = 16001, kInstructionLast = 16065;

// Slots for gaps in the ids, such as 13201 or 16036, stay null from the braces and so mean that
// there is no such kind.
struct KindIndex {
    std::array<const ElementKind*, kStructuralLast - kStructuralFirst + 1> structural{};
    std::array<const ElementKind*, kInstructionLast - kInstructionFirst + 1> instruction{};
    KindIndex() {
        for (const ElementKind& kind : kKinds) {
            // Whatever is not structural is taken as an instruction without a further check, so
            // each row has to lie in one of the two ranges. BRNH3 (13203) goes to structural slot
            // 3, ADD (16021) to instruction slot 20.
            if (kind.type >= kStructuralFirst && kind.type <= kStructuralLast)
                structural[kind.type - kStructuralFirst] = &kind;
            else
                instruction[kind.type - kInstructionFirst] = &kind;
        }
    }
};
}  // namespace

// The index is filled on the first call, once even with several threads. The returned pointer
// refers to a row of the static table, so it stays valid and is not to be deleted.
const ElementKind* FindElementKind(int type) {
    static const KindIndex index;
    if (type >= kStructuralFirst && type <= kStructuralLast) return index.structural[type - kStructuralFirst];
    if (type >= kInstructionFirst && type <= kInstructionLast) return index.instruction[type - kInstructionFirst];
    return nullptr;
}

const ElementKind* FindElementKindByClass(std::string_view className) {
    // Every cell of a file being opened is looked up by its class name.
    static const std::unordered_map<std::string_view, const ElementKind*> byClass = [] {
        // The keys are views of the string literals in kKinds, so no text is copied and they
        // outlive the map.
        std::unordered_map<std::string_view, const ElementKind*> map;
        for (const ElementKind& kind : kKinds) map.emplace(kind.className, &kind);
        return map;
    }();
    auto it = byClass.find(className);
    return it == byClass.end() ? nullptr : it->second;
}

std::unique_ptr<CBasicElm> CreateElement(int type) {
    const ElementKind* kind = FindElementKind(type);
    return kind ? kind->create() : std::make_unique<CNullElm>();
}

int IsBlockElement(int type) {
    static const auto table = BuildBlockTable();
    // Has to come before the subtraction, because the table covers only 16007..16065: 13203 would
    // give a negative index.
    if (type < elementtype::kFirstBlock || type > elementtype::kLastBlock) return 0;
    return table[type - elementtype::kFirstBlock];
}

std::string_view ElementDescription(int id) {
    // A kind's own text is returned even when it is empty, as for the box, so an empty answer does
    // not prove the id unknown.
    if (const ElementKind* kind = FindElementKind(id)) return kind->description;
    for (const Description& d : kOtherDescriptions)
        if (d.id == id) return d.text;
    return {};
}

std::unique_ptr<CObject> CreateLadderObject(std::string_view className) {
    // Pages and rungs have no row in kKinds, so they are matched here by name. The comparison is
    // exact, including case.
    if (className == "CLadPage") return std::make_unique<CLadPage>();
    if (className == "CLadRung") return std::make_unique<CLadRung>();
    if (const ElementKind* kind = FindElementKindByClass(className)) return kind->create();
    return nullptr;
}
