/*
 * Checks the ladder rules across the whole diagram and, on the way, fills in what code generation
 * needs: jump and call targets, return pages, coil indexes and the pages' m_bInMCS flags.
 * CheckLadderRules runs the checks in a fixed order and stops at the first that fails. Apart from
 * CheckEnd they all go through Walk, which visits the cells in program order while the visitors
 * keep their state in captured locals. Errors are shown to the user by the check that finds them;
 * the caller only gets a code.
 */
#include "compiler/rule_checks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "model/lad_diagram.h"
#include "platform/host.h"
#include "platform/text_codec.h"

namespace {

constexpr int kCOE = 16005, kCOD = 16006, kJCS = 16013, kJCR = 16014, kMCS = 16015, kMCR = 16016, kJSR = 16017,
              kLBL = 16018, kRET = 16019, kEND = 16020;
// The last column before the right rail in a rung of 13 cells.
constexpr int kEndColumn = 11;

// Without a host the message is dropped, but the check still returns its result.
void Show(const std::string& text) {
    if (theApp.host) theApp.host->messageBox(text, "Error Message", MsgIcon::Stop, MsgButtons::Ok);
}

// The format must take exactly one int; longer text is cut to fit the buffer.
std::string PageMessage(const char* format, int page) {
    char text[96];
    std::snprintf(text, sizeof text, format, page);
    return text;
}

void ShowIllegal(int page, int row, int column) {
    char text[96];
    std::snprintf(text, sizeof text, "Page %d, Raw %d, Element %d illegal", page, row, column);
    Show(text);
}

// One cell of the walk: page and row from 1, column 1..11; element null when the cell holds
// none (a missing cell of a damaged file).
struct Cell {
    int page;
    int row;
    int column;
    CBasicElm* element;
};

// Visits every element cell of every page in order: pages, rungs top to bottom, columns left
// to right (as many as the page's first rung has between its rails). The visitor answers
// false to stop the walk; the walk answers whether it ran to the end. `endOfPage`, when given,
// runs after each page.
template <class Visit, class EndOfPage>
bool Walk(CLadDiagram& diagram, Visit visit, EndOfPage endOfPage) {
    for (int p = 1; p <= diagram.PageCount(); ++p) {
        CLadPage* page = diagram.GetPage(p);
        if (!page) continue;
        const CLadRung* first = page->GetRung(0);
        // A page without a first rung gives 0, so none of its cells are visited, though endOfPage
        // still runs for it.
        const int lastColumn = first ? first->m_nCells - 2 : 0;
        for (int r = 0; r < page->RungCount(); ++r) {
            const CLadRung* rung = page->GetRung(r);
            // The width comes from the first rung for all rows, so a shorter rung may yield null
            // elements, which the visitors must handle.
            for (int c = 1; c <= lastColumn; ++c)
                if (!visit(Cell{p, r + 1, c, rung ? rung->GetCell(c) : nullptr})) return false;
        }
        // Not reached when the visitor stops inside the page, so that page and those after it keep
        // their old values.
        endOfPage(*page);
    }
    return true;
}

template <class Visit>
bool Walk(CLadDiagram& diagram, Visit visit) {
    return Walk(diagram, visit, [](CLadPage&) {});
}

int TypeOf(const Cell& cell) { return cell.element ? cell.element->GetType() : 0; }

// Turns a null name into an empty one, so the comparisons need no null test.
std::string NameOf(std::string* name) { return name ? *name : std::string(); }

}  // namespace

// Looks in column 11 only; an END in another column does not count. One hit anywhere is enough.
bool CheckEnd(CLadDiagram& diagram) {
    for (int p = 1; p <= diagram.PageCount(); ++p) {
        const CLadPage* page = diagram.GetPage(p);
        for (int r = 0; page && r < page->RungCount(); ++r) {
            const CLadRung* rung = page->GetRung(r);
            CBasicElm* cell = rung ? rung->GetCell(kEndColumn) : nullptr;
            if (cell && cell->GetType() == kEND) return true;
        }
    }
    Show("END not exist.\rPlease comfirm.");
    return false;
}

// Pairs each JCS with the JCR of the same name and stores that JCR's page as its target. It takes
// two walks because a JCS may come before its JCR, so the table of names has to be complete first.
bool CheckJumps(CLadDiagram& diagram) {
    struct Entry {
        std::string name;
        int page;
    };
    std::vector<Entry> table;
    int jcrCount = 0;
    const bool firstWalk = Walk(diagram, [&](const Cell& cell) {
        if (!cell.element) {
            ShowIllegal(cell.page, cell.row, cell.column);
            return false;
        }
        if (TypeOf(cell) == kJCR) {
            // The message does not end the walk. Names beyond the limit stay out of the table, so
            // a JCS that needs one fails in the second walk unless an earlier JCR has the same
            // name.
            if (jcrCount >= rulecheck::kMaxJumps) Show("Error !! ('JCR' more then 32)");
            else table.push_back({NameOf(cell.element->GetJumpName()), cell.page});
            ++jcrCount;
        }
        return true;
    });
    if (!firstWalk) return false;

    int jcsCount = 0;
    const bool secondWalk = Walk(diagram, [&](const Cell& cell) {
        if (!cell.element) {
            ShowIllegal(cell.page, cell.row, cell.column);
            return false;
        }
        if (TypeOf(cell) != kJCS) return true;
        if (++jcsCount > rulecheck::kMaxJumps) Show("Error !!('JSR' more then 32)");
        const std::string name = NameOf(cell.element->GetJumpName());
        bool found = false;
        for (const Entry& entry : table)
            if (entry.name == name) {
                cell.element->SetJumpTarget(entry.page);  // with equal names the last one wins
                found = true;
            }
        if (!found) {
            Show(PageMessage("Page %d, 'JCR' (", cell.page) + name + ") cannot find it");
            return false;
        }
        return true;
    });
    if (!secondWalk) return false;

    // Catches what the name search lets through: two JCS sharing one JCR count 2 against 1, and a
    // JCR that no JCS uses can also upset the balance.
    if (jcsCount != jcrCount) {
        Show("JSR" + std::string(cp950::ideographicComma) + "JCR not equal");
        return false;
    }
    return true;
}

// Requires MCS and MCR to alternate, starting with MCS, and allows no RET or END between them. The
// open state carries across pages, so a section may span several.
bool CheckMasterControl(CLadDiagram& diagram) {
    bool open = false;
    bool lastWasMCS = false;
    const bool walked = Walk(
        diagram,
        [&](const Cell& cell) {
            const int type = TypeOf(cell);
            // Set by every cell, so at the end of a page it tells whether the very last cell was
            // an MCS.
            lastWasMCS = type == kMCS;
            if (type == kMCS) {
                if (open) {
                    Show(PageMessage("Page %d, 'MCS' syntex error", cell.page));
                    return false;
                }
                open = true;
            } else if (type == kMCR) {
                if (!open) {
                    Show(PageMessage("Page %d, 'MCR' syntex error", cell.page));
                    return false;
                }
                open = false;
            } else if (type == kRET && open) {
                Show(PageMessage("Page %d, 'MCS' syntex error", cell.page));
                return false;
            } else if (type == kEND && open) {
                Show(PageMessage("Page %d, MCS syntex error", cell.page));
                return false;
            }
            return true;
        },
        [&](CLadPage& page) {
            // An MCS in the page's very last cell opens the section on the pages after it only.
            page.m_bInMCS = (open && !lastWasMCS) ? 1 : 0;
            // Reset so that a following page without cells does not inherit the answer.
            lastWasMCS = false;
        });
    if (!walked) return false;
    // Reached when the last section has no MCR before the diagram ends.
    if (open) {
        Show("MCS syntex error");
        return false;
    }
    return true;
}

// Checks the layout in the first walk and links the calls in the second. JSR belongs before END,
// and the LBL to RET blocks after it, without nesting. Calls therefore precede their labels, which
// is why linking waits until the table is filled.
bool CheckSubroutines(CLadDiagram& diagram) {
    struct Entry {
        int page;
        std::string name;
    };
    std::vector<Entry> table;
    int lblCount = 0;
    bool afterEnd = false;
    bool inSubroutine = false;
    const bool firstWalk = Walk(diagram, [&](const Cell& cell) {
        if (!cell.element) {
            ShowIllegal(cell.page, cell.row, cell.column);
            return false;
        }
        switch (TypeOf(cell)) {
        case kJSR:
            if (afterEnd) {
                Show(PageMessage("Page %d, 'JSR' position error", cell.page));
                return false;
            }
            break;
        case kLBL:
            if (!afterEnd) {
                Show(PageMessage("Page %d, 'LBL' position error", cell.page));
                return false;
            }
            if (inSubroutine) {
                Show(PageMessage("Page %d, 'LBL' syntex error", cell.page));
                return false;
            }
            if (lblCount >= rulecheck::kMaxSubroutines) Show("Error !!(subroutine more then 32)");
            else table.push_back({cell.page, NameOf(cell.element->GetCallName())});
            ++lblCount;
            // Set even for a label left out of the table, so that its RET is still accepted.
            inSubroutine = true;
            break;
        case kRET:
            if (!afterEnd) {
                Show(PageMessage("Page %d, 'RET' position error", cell.page));
                return false;
            }
            if (!inSubroutine) {
                Show(PageMessage("Page %d, 'RET' syntex error", cell.page));
                return false;
            }
            inSubroutine = false;
            break;
        case kEND:
            // A further END is accepted between subroutines, but not inside one.
            if (inSubroutine) {
                Show(PageMessage("Page %d, 'END' syntex error", cell.page));
                return false;
            }
            afterEnd = true;
            break;
        default:
            break;
        }
        return true;
    });
    if (!firstWalk) return false;
    if (inSubroutine) {
        Show("'LBL', 'RET' -- syntex error");
        return false;
    }

    return Walk(diagram, [&](const Cell& cell) {
        if (!cell.element) {
            ShowIllegal(cell.page, cell.row, cell.column);
            return false;
        }
        if (TypeOf(cell) != kJSR) return true;
        const std::string name = NameOf(cell.element->GetCallName());
        bool found = false;
        for (const Entry& entry : table)
            if (entry.name == name) {
                // Targets are pages, not cells: the call gets the label's page, and its own page
                // to return to. With equal names the last label wins.
                cell.element->SetCallTarget(entry.page);
                cell.element->SetReturnPage(cell.page);
                found = true;
            }
        if (!found) {
            Show(PageMessage("Page %d, cannot find 'SBR'", cell.page));
            return false;
        }
        return true;
    });
}

// Numbers the COE and COD coils from 0 in walk order, so adding a coil shifts the index of those
// after it. The indexes are assigned afresh on each run.
bool CheckElements(CLadDiagram& diagram) {
    int coils = 0;
    return Walk(diagram, [&](const Cell& cell) {
        if (!cell.element) {
            ShowIllegal(cell.page, cell.row, cell.column);
            return false;
        }
        const int type = TypeOf(cell);
        if (type != kCOE && type != kCOD) return true;
        // Tested before the number is given out, so the highest index is kMaxCoils - 1.
        if (coils >= rulecheck::kMaxCoils) {
            Show("'CO' more then 256");
            return false;
        }
        cell.element->SetCoilIndex(coils++);
        return true;
    });
}

// CheckEnd comes first because CheckSubroutines treats everything before an END as main program.
// CheckJumps rejects missing cells, which CheckMasterControl would pass over as type 0. Values
// stored by checks that passed stay in the diagram when a later one fails.
int CheckLadderRules(CLadDiagram& diagram) {
    if (!CheckEnd(diagram)) return rulecheck::kNoEnd;
    if (!CheckJumps(diagram)) return rulecheck::kJumps;
    if (!CheckMasterControl(diagram)) return rulecheck::kMasterControl;
    if (!CheckSubroutines(diagram)) return rulecheck::kSubroutines;
    if (!CheckElements(diagram)) return rulecheck::kElements;
    return 0;
}
