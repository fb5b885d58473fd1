#include "common/VhcHyperLink.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/ui/UiBeep.h"
#include "platform/ui/UiMessageBox.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr DWORD kRegistryBufferSize = 260;
constexpr std::size_t kMaxCommandLine = 550;
constexpr LONG_PTR kOpenFailed = 0;

// An open registry key, closed with the object.
class CRegKey
{
public:
    CRegKey() = default;
    ~CRegKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    bool Open(HKEY root, const char* path)
    {
        return RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WOW64_64KEY, &m_key) == ERROR_SUCCESS;
    }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The default value of a key under the classes root, within the buffer size of the lookup.
bool ReadClassesDefault(const std::string& path, std::string& value)
{
    CRegKey key;
    if (!key.Open(HKEY_CLASSES_ROOT, path.c_str()))
        return false;
    char buffer[kRegistryBufferSize] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS)
        return false;
    buffer[sizeof buffer - 1] = '\0';
    value = buffer;
    return true;
}

// The registered open command up to its placeholder: a quoted "%1", else a bare %1.
std::string CutAtPlaceholder(const std::string& command)
{
    std::size_t cut = command.find("\"%1\"");
    if (cut == std::string::npos)
        cut = command.find("%1");
    return cut == std::string::npos ? command : command.substr(0, cut);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The program name ends at the first blank, or at the closing quote when it begins with one;
// it knows no escapes.
std::size_t TakeProgramName(const std::string& line, std::string& name)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at < line.size() && line[at] == '"')
    {
        std::size_t close = line.find('"', at + 1);
        std::size_t end = close == std::string::npos ? line.size() : close;
        name = line.substr(at + 1, end - at - 1);
        return close == std::string::npos ? line.size() : close + 1;
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    name = line.substr(at, end - at);
    return end;
}

// One argument after the program name by the Windows rules: 2n backslashes before a quote give
// n backslashes and the quote toggles quoting, 2n+1 give n and a literal quote, "" inside
// quotes is a literal quote, other backslashes are literal.
std::size_t TakeArgument(const std::string& line, std::size_t at, std::string& argument)
{
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at])))
    {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\')
        {
            ++backslashes;
            ++at;
        }
        if (at < line.size() && line[at] == '"')
        {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1)
                argument += '"';
            else if (quoted && at + 1 < line.size() && line[at + 1] == '"')
            {
                argument += '"';
                ++at;
            }
            else
                quoted = !quoted;
            ++at;
        }
        else
        {
            argument.append(backslashes, '\\');
            if (at < line.size() && backslashes == 0)
                argument += line[at++];
        }
    }
    return at;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string program;
    std::size_t at = TakeProgramName(line, program);
    if (program.empty())
        return arguments;
    arguments.push_back(program);
    for (;;)
    {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            return arguments;
        std::string argument;
        at = TakeArgument(line, at, argument);
        arguments.push_back(argument);
    }
}

// A program named without a folder is looked up along PATH, as the system's start does.
std::string FindProgram(const std::string& program)
{
    if (program.find_first_of("\\/:") != std::string::npos)
        return program;
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        std::error_code error;
        auto status = std::filesystem::status(candidate, error);
        using std::filesystem::perms;
        if (!error && std::filesystem::is_regular_file(status) &&
            (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
                perms::none)
            return candidate.string();
        start = end + 1;
    }
    return program;
}

bool IsPathTarget(const std::string& target)
{
    if (target.empty())
        return false;
    if (target[0] == '\\' || target[0] == '/')
        return true;
    return target.size() >= 2 && std::isalpha(static_cast<unsigned char>(target[0])) &&
           target[1] == ':';
}

std::string PercentEncodePath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("-._~/", c) != nullptr)
            encoded += static_cast<char>(c);
        else
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

// A path target (the manual with its anchor) is handed over as a file URL keeping the anchor;
// anything else goes as it is.
std::string ToOpenTarget(const std::string& target)
{
    if (!IsPathTarget(target))
        return target;
    std::size_t lastSeparator = target.find_last_of("\\/");
    std::size_t hash = target.find('#', lastSeparator == std::string::npos ? 0 : lastSeparator);
    std::string path = target.substr(0, hash);
    std::string anchor = hash == std::string::npos ? "" : target.substr(hash);
    std::error_code error;
    std::filesystem::path mapped = std::filesystem::absolute(MapPath(path), error);
    if (error)
        mapped = MapPath(path);
    return "file://" + PercentEncodePath(mapped.lexically_normal().string()) + anchor;
}
} // namespace

CVhcHyperLink::CVhcHyperLink()
    : m_linkColour(RGB(0, 0, 140)), m_visitedColour(RGB(85, 26, 139)), m_hoverColour(RGB(255, 0, 0))
{
}

CVhcHyperLink::~CVhcHyperLink()
{
    if (IsAttached())
        KillTimer(kTimerId);
}

void CVhcHyperLink::SetURL(const char* target)
{
    m_target = target ? target : "";
    if (!IsAttached())
        return;
    AdjustToFit();
    SetToolTip(m_target);
}

void CVhcHyperLink::SetColours(COLORREF linkColour, COLORREF visitedColour, COLORREF hoverColour)
{
    m_linkColour = linkColour;
    m_visitedColour = visitedColour;
    m_hoverColour =
        hoverColour == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hoverColour;
    if (IsAttached())
        ShowColour();
}

void CVhcHyperLink::SetVisited(int visited)
{
    m_visited = visited;
    if (IsAttached())
        ShowColour();
}

void CVhcHyperLink::SetUnderline(int mode)
{
    if (mode != m_underlineMode && IsAttached())
    {
        SetFontUnderline(mode == 1);
        Invalidate();
    }
    m_underlineMode = mode;
}

void CVhcHyperLink::AdjustToFit()
{
    if (!IsAttached())
        return;
    UiRect window = GetWindowRect();
    UiRect client = GetClientRect();
    int textWidth = 0;
    int textHeight = 0;
    MeasureText(GetWindowText().c_str(), TRUE, textWidth, textHeight);
    int width = textWidth + window.cx - client.cx;
    int height = textHeight + window.cy - client.cy;

    DWORD style = GetStyle();
    UiRect fitted = window;
    if (style & SS_CENTERIMAGE)
        fitted.y = window.y + (window.cy - height) / 2;
    fitted.cy = height;
    if (style & SS_CENTER)
        fitted.x = window.x + (window.cx - width) / 2;
    else if (style & SS_RIGHT)
        fitted.x = window.x + window.cx - width;
    fitted.cx = width;
    MoveWindow(fitted);
}

void CVhcHyperLink::OnAttach()
{
    ModifyStyle(0, SS_NOTIFY);
    if (m_target.IsEmpty())
        m_target = GetWindowText().c_str();
    else if (GetWindowText().empty())
        SetWindowText(m_target);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    AdjustToFit();
    SetLinkCursor(TRUE);
    SetUnderline(-1);
    ShowFont();
    ShowColour();
    SetToolTip(m_target);
}

void CVhcHyperLink::OnMouseMove()
{
    if (m_hovering)
        return;
    m_hovering = 1;
    ShowFont();
    ShowColour();
    SetTimer(kTimerId, kTimerPeriodMs);
}

void CVhcHyperLink::OnTimer(int id)
{
    if (id != kTimerId)
        return;
    int x = 0;
    int y = 0;
    GetPointerPos(x, y);
    UiRect client = GetClientRect();
    if (x >= 0 && y >= 0 && x < client.cx && y < client.cy)
        return;
    KillTimer(kTimerId);
    StopHovering();
}

void CVhcHyperLink::OnClicked()
{
    StopHovering();
    LONG_PTR result = OpenURL(m_target, SW_SHOW);
    if (result > 32)
    {
        SetVisited(1);
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    CVhcString reason;
    CVhcString message("Unable to open hyperlink:\n\n");
    message.Append(GetOpenErrorText(result, reason));
    ShowMessageBox(message, MB_OK | MB_ICONWARNING);
}

void CVhcHyperLink::StopHovering()
{
    m_hovering = 0;
    ShowFont();
    ShowColour();
}

void CVhcHyperLink::ShowColour()
{
    if (m_hovering)
        SetTextColor(m_hoverColour);
    else
        SetTextColor(m_visited ? m_visitedColour : m_linkColour);
}

void CVhcHyperLink::ShowFont()
{
    SetFontUnderline(m_underlineMode == 1 || (m_underlineMode == -1 && m_hovering));
}

LONG_PTR CVhcHyperLink::OpenURL(const char* target, int showCommand)
{
    std::string fileType;
    std::string command;
    if (!ReadClassesDefault(".htm", fileType) ||
        !ReadClassesDefault(fileType + "\\shell\\open\\command", command))
        return kOpenFailed;
    std::string registered = CutAtPlaceholder(command);
    std::string targetText = target ? target : "";
    // The command line as the system would get it: the registered part, blank, quoted target.
    if (registered.size() + targetText.size() + 3 > kMaxCommandLine)
        return kOpenFailed;
    std::vector<std::string> arguments = SplitCommandLine(registered);
    if (arguments.empty())
        return kOpenFailed;
    arguments[0] = FindProgram(arguments[0]);
    arguments.push_back(ToOpenTarget(targetText));
    (void)showCommand; // started programs show their own windows
    return StartProgram(arguments, nullptr);
}

const char* CVhcHyperLink::GetOpenErrorText(LONG_PTR result, CVhcString& text)
{
    switch (result)
    {
    case 0:
        return text = "The operating system is out\nof memory or resources.";
    case 2:
        return text = "The specified file was not found.";
    case 3:
        return text = "The specified path was not found.";
    case 5:
        return text = "The operating system denied\naccess to the specified file.";
    case 8:
        return text = "There was not enough memory to complete the operation.";
    case 11:
        return text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26:
        return text = "A sharing violation occurred. ";
    case 27:
        return text = "The filename association is\nincomplete or invalid.";
    case 28:
        return text = "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
        return text = "The DDE transaction failed.";
    case 30:
        return text = "The DDE transaction could not\nbe completed because other DDE "
                      "transactions\nwere being processed.";
    case 31:
        return text = "There is no application associated\nwith the given filename extension.";
    case 32:
        return text = "The specified dynamic-link library was not found.";
    default:
        return text.Format("Unknown Error (%d) occurred.", static_cast<int>(result));
    }
}
