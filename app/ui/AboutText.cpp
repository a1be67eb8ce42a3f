// The About box's text in the two languages.
#include "app/ui/AboutText.h"

// The site link's target, inserted into the link markup the same way as the word "IDOK" that
// CAboutDlg::OnLink matches.
const char* const kAboutSiteUrl = "https://fextor.example.org/";

// Only the maker line and the site link's label depend on `japanese`, and any non-zero value picks
// Japanese; the version string is inserted unchanged.
std::vector<CString> AboutTextPieces(int japanese, const CString& version)
{
    std::vector<CString> pieces;
    pieces.push_back("\n<C><B(0)>\n");
    pieces.push_back("<C><S(20)><b><c(80ff80)>Fextor - File Type Associator</S>\n");
    CString line;
    line.Format("<C><b><c(b0a0ff)>Version %s\n", static_cast<const char*>(version));
    pieces.push_back(line);
    pieces.push_back(japanese ? "<C><b><c(b0a0ff)>制作 Grovewright Software\n"
                              : "<C><b><c(b0a0ff)>by Grovewright Software\n");
    pieces.push_back("<C><L(320,808080)>\n");
    line.Format("<C><c(e0e0ff)><a\"%s\">%s</a>\n", kAboutSiteUrl, japanese ? "サイト" : "Our site");
    pieces.push_back(line);
    pieces.push_back("<C><L(320,808080)>\n");
    pieces.push_back("<C><b><c(e0e0ff)><a\"IDOK\">OK</a>\n");
    return pieces;
}
