// kvcfg: the administrator's tool over the configuration store (see README.md).

#include "components/vhkvcfg/KvCfgAdmin.h"
#include "components/vhkvcfg/KvStoreLocation.h"
#include "platform/DataFolderSetting.h"
#include "platform/Paths.h"
#include "platform/ProgramVersion.h"
#include "platform/Registry.h"
#include "store/KvAdvancedSettings.h"
#include "tools/kvcfg/KvcfgImport.h"
#include "tools/kvcfg/KvcfgLine.h"
#include "tools/kvcfg/KvcfgWebAccess.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Exit codes returned by main and the commands: 1 when the store, a file or standard output
// refuses, and 2 for a wrong command line or a missing data folder. apply-webaccess passes on
// whatever Apply returns.
constexpr int KVCFG_EXIT_FAILED = 1;
constexpr int KVCFG_EXIT_USAGE = 2;
// The connection text is not repeated in messages: a refused one may hold a password.
constexpr const char* DATABASE_GIVEN = "in the PostgreSQL database given";

// Printed whole by help, and after the message of every usage error. The default version named
// here must match the "861" that RunCreate and RunMigrate pass when making a store.
const char* const g_usage =
    "usage: kvcfg [--data-folder PATH] COMMAND [ARGUMENTS]\n"
    "  create [--version TEXT]   make a new store (configuration version 861 by default)\n"
    "  create --postgres CONNECTION [--version TEXT]\n"
    "                            make the store's tables in a PostgreSQL database and point\n"
    "                            the data folder at it (Configuration\\Config.pgservice)\n"
    "  migrate --to-postgres CONNECTION [--replace]\n"
    "                            copy the store file into the database and point the data\n"
    "                            folder at it\n"
    "  migrate --from-postgres CONNECTION [--replace]\n"
    "                            copy the database's store into the store file and point the\n"
    "                            data folder back at the file\n"
    "  import FILE               replace all nodes and the tree text from a node file\n"
    "  set-tree TEXT             set the tree text verbatim\n"
    "  get-tree                  print the tree text\n"
    "  set-slot N TEXT           set settings slot N (1-10); slot 10, the Web Access, also\n"
    "                            counts as a Web Access save\n"
    "  get-slot N                print settings slot N\n"
    "  list-webviews             print the 128 Web View records\n"
    "  dump-nodes                print every node with all its properties\n"
    "  show-meta                 print the meta record (configuration version first)\n"
    "  export-webaccess [FILE]   write the Web Access settings and Web Views (YAML)\n"
    "  apply-webaccess FILE [--dry-run]\n"
    "                            check a Web Access file and save it as the program does\n"
    "  help, --help, -h          print this text\n"
    "  --version                 print the version of kvcfg\n"
    "Without --data-folder the store of the data folder that the registry names is used.\n"
    "CONNECTION is a libpq connection text without a password: a service name (NAME or\n"
    "service=NAME), key=value pairs or a postgresql:// URI; passwords come from ~/.pgpass,\n"
    "PGPASSFILE or the service file.\n"
    "--replace lets migrate overwrite a store that exists at the target.\n"
    "Exit codes: 0 done, 1 the store or the input refused, 2 wrong usage or no data folder,\n"
    "3 apply-webaccess refused: another administrator saved the Web Access meanwhile.\n";

// State that main fills before it runs a command. dataFolder comes from --data-folder or the
// registry and is never empty by the time a command runs. admin is the one connection that most
// commands open; RunMigrate makes a second one.
struct SKvcfgContext
{
    std::string dataFolder;
    std::vector<std::string> arguments; // after the command
    CKvCfgAdmin admin;
};

bool IsHelpCommand(const std::string& command)
{
    return command == "help" || command == "--help" || command == "-h";
}

// Text asked for on the command line; a failed write is an error like any other.
int PrintText(const char* text)
{
    // fputs returns a negative value on error, and fflush catches a failure that was held back in
    // the buffer. Either one turns the result into exit code 1.
    if (fputs(text, stdout) < 0 || fflush(stdout) != 0)
    {
        fprintf(stderr, "kvcfg: cannot write to standard output\n");
        return KVCFG_EXIT_FAILED;
    }
    return 0;
}

// A listing cut short by a full disk or a closed pipe must not pass for a whole one.
int CheckOutput(int exitCode)
{
    // main passes every command's result through here, so an unchecked printf that failed partway
    // through a listing still fails the run. When output failed, the command's own code is
    // replaced by 1, even a usage code 2.
    if (fflush(stdout) == 0 && !ferror(stdout))
        return exitCode;
    fprintf(stderr, "kvcfg: cannot write to standard output\n");
    return KVCFG_EXIT_FAILED;
}

// Why the registry names no data folder: a registry file that cannot be read, or no setting.
std::string NoDataFolderMessage()
{
    // A non-empty text from GetHiveParseError is reported as the reason the registry could not be
    // read. It is checked before falling back to the plain "no setting" advice.
    const std::string fault = GetHiveParseError();
    if (!fault.empty())
        return "no data folder: the registry file cannot be read: " + fault;
    return "no data folder: pass --data-folder PATH or set ProgDataFolder in the registry";
}

int Usage(const std::string& message)
{
    // The message comes first, then the full usage text, all on standard error; the result is
    // always 2.
    fprintf(stderr, "kvcfg: %s\n%s", message.c_str(), g_usage);
    return KVCFG_EXIT_USAGE;
}

// The store that the data folder uses, as the messages name it.
std::string DescribeStore(const std::string& dataFolder)
{
    // Whether the connection file exists decides how the store is named. lstat does not follow a
    // link, so a link counts as present even if its target is gone. Without the file, the store
    // file's path is used.
    const std::string connectionFile = MakeConnectionFilePathText(dataFolder);
    struct stat info;
    if (lstat(MapPath(connectionFile).c_str(), &info) == 0)
        return "in the database that " + connectionFile + " names";
    return MakeStorePathText(dataFolder);
}

// Prints what a store code means for the administrator, and why it happened when that is known.
int FailedFor(const std::string& store, const CKvCfgAdmin& admin, int code)
{
    // 25007 gets the "does not exist" message even when a cause is known. Any other code with a
    // cause prints that cause. Only without a cause do 25201, 25004 and the generic message apply.
    // The result is always 1.
    const std::string& cause = admin.GetLastCause();
    if (code == 25007)
        fprintf(stderr, "kvcfg: error %d: the store %s does not exist (make it with create)\n",
                code, store.c_str());
    else if (!cause.empty())
        fprintf(stderr, "kvcfg: error %d: the store %s cannot be used: %s\n", code, store.c_str(),
                cause.c_str());
    else if (code == 25201)
        fprintf(stderr, "kvcfg: error %d: no read/write access to the store %s\n", code,
                store.c_str());
    else if (code == 25004)
        fprintf(stderr,
                "kvcfg: error %d: %s cannot be opened as a store (not a database, damaged or "
                "locked), or a new one cannot be made there\n",
                code, store.c_str());
    else
        fprintf(stderr, "kvcfg: error %d: the store %s refused the operation\n", code,
                store.c_str());
    return KVCFG_EXIT_FAILED;
}

int Failed(const SKvcfgContext& context, int code)
{
    // The store is described again at the moment of failure, so the message follows the data
    // folder's current connection file.
    return FailedFor(DescribeStore(context.dataFolder), context.admin, code);
}

int Finish(const SKvcfgContext& context, int code)
{
    // 0 passes through silently; any other code is reported and becomes 1.
    return code == 0 ? 0 : Failed(context, code);
}

bool ParseSlot(const std::string& text, int& slot)
{
    // Only 1 to 10 inclusive is accepted: "0" and "11" are refused and leave slot unchanged.
    int32_t number = 0;
    if (!ParseNodeNumber(text, number) || number < 1 || number > 10)
        return false;
    slot = number;
    return true;
}

// The value of an option given as "NAME VALUE" among the arguments; false on a repeat or a
// missing value. Takes the option out of the arguments.
bool TakeOption(std::vector<std::string>& args, const char* name, std::string& value, bool& given)
{
    // Finds the first NAME, takes the argument after it and removes both, then recurses on the
    // shortened list. Because given is now true, a second NAME returns false. Example:
    // {"--version","9","x"} gives value "9" and leaves {"x"}. A bare {"--version"} returns false.
    // Without NAME the result is true and value keeps its default.
    for (size_t index = 0; index < args.size(); ++index)
    {
        if (args[index] != name)
            continue;
        if (given || index + 1 >= args.size())
            return false;
        value = args[index + 1];
        given = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(index),
                   args.begin() + static_cast<std::ptrdiff_t>(index) + 2);
        return TakeOption(args, name, value, given);
    }
    return true;
}

int RunCreate(SKvcfgContext& context)
{
    // Used unless --version replaces it. Any argument left after both options are taken is a usage
    // error.
    std::string version = "861";
    std::string connection;
    bool versionGiven = false;
    bool postgres = false;
    std::vector<std::string> args = context.arguments;
    if (!TakeOption(args, "--version", version, versionGiven) ||
        !TakeOption(args, "--postgres", connection, postgres) || !args.empty())
        return Usage("create takes only --version TEXT and --postgres CONNECTION");
    // The database branch skips the file-exists check below. Errors name it only as
    // DATABASE_GIVEN, so the connection text never appears in output.
    if (postgres)
    {
        int code = context.admin.CreateDatabaseStore(context.dataFolder, connection, version);
        return code == 0 ? 0 : FailedFor(DATABASE_GIVEN, context.admin, code);
    }
    struct stat info;
    // Refuses before the admin is used at all, so an existing store file is never touched by
    // create.
    if (stat(MakeStoreFilePath(context.dataFolder).c_str(), &info) == 0)
    {
        fprintf(stderr, "kvcfg: a store exists already at %s; nothing changed\n",
                MakeStorePathText(context.dataFolder).c_str());
        return KVCFG_EXIT_FAILED;
    }
    return Finish(context, context.admin.CreateStore(context.dataFolder, version));
}

// Copies the whole store from one side to the other; the target is made new unless --replace
// lets the copy overwrite a store that exists there.
int RunMigrate(SKvcfgContext& context)
{
    std::vector<std::string> args = context.arguments;
    std::string toDatabase;
    std::string fromDatabase;
    bool toPostgres = false;
    bool fromPostgres = false;
    if (!TakeOption(args, "--to-postgres", toDatabase, toPostgres) ||
        !TakeOption(args, "--from-postgres", fromDatabase, fromPostgres))
        return Usage("migrate: --to-postgres and --from-postgres take a connection text");
    // --replace counts only when it is the single argument left after both options are taken;
    // anything else left over is a usage error.
    const bool replace = args.size() == 1 && args[0] == "--replace";
    // Exactly one direction must be given: both together, or neither, is a usage error.
    if (toPostgres == fromPostgres || (!args.empty() && !replace))
        return Usage("migrate takes --to-postgres CONNECTION or --from-postgres CONNECTION, "
                     "and optionally --replace");
    const std::string file = MakeStorePathText(context.dataFolder);
    const std::string database = DATABASE_GIVEN;
    // The second connection stands on the database side. With --to-postgres, context.admin reads
    // the store file and other receives the copy; with --from-postgres the roles swap.
    CKvCfgAdmin other;
    CKvCfgAdmin& source = toPostgres ? context.admin : other;
    CKvCfgAdmin& target = toPostgres ? other : context.admin;
    const std::string& sourceName = toPostgres ? file : database;
    const std::string& targetName = toPostgres ? database : file;
    int code = toPostgres ? source.OpenStoreFile(context.dataFolder)
                          : source.OpenDatabaseStore(fromDatabase);
    if (code != 0)
        return FailedFor(sourceName, source, code);
    // Without --replace the target is made new, which fails where one already exists. With
    // --replace the existing target is opened and then overwritten by CopyStore.
    if (toPostgres)
        code = replace ? target.OpenDatabaseStore(toDatabase)
                       : target.CreateDatabaseStore("", toDatabase, "861");
    else
        code = replace ? target.OpenStoreFile(context.dataFolder)
                       : target.CreateStore(context.dataFolder, "861");
    if (code == 0)
        code = target.CopyStore(source);
    if (code != 0)
        return FailedFor(targetName, target, code);
    // The data folder's connection is switched only after a complete copy, so any earlier failure
    // leaves it using the old store. An empty connection points it back at the file.
    code = target.SetStoreConnection(context.dataFolder, toPostgres ? toDatabase : "");
    if (code != 0)
        return FailedFor(MakeConnectionFilePathText(context.dataFolder), target, code);
    printf("copied the store %s to %s; the data folder now uses %s\n", sourceName.c_str(),
           targetName.c_str(), toPostgres ? "the database" : "the store file");
    return 0;
}

int RunImport(SKvcfgContext& context)
{
    // The node file is read and checked in full before the store is opened, so a bad file leaves
    // the store untouched.
    if (context.arguments.size() != 1)
        return Usage("import takes one node file");
    std::ifstream input(context.arguments[0], std::ios::binary);
    if (!input)
    {
        fprintf(stderr, "kvcfg: cannot read %s\n", context.arguments[0].c_str());
        return KVCFG_EXIT_FAILED;
    }
    CKvcfgImport import;
    std::string error;
    if (!import.Read(input, error))
    {
        fprintf(stderr, "kvcfg: %s: %s (nothing imported)\n", context.arguments[0].c_str(),
                error.c_str());
        return KVCFG_EXIT_FAILED;
    }
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.ReplaceNodes(
            import.GetCount(), [&](size_t index, SKvNodeRow& row) { import.FillRow(index, row); },
            import.MakeTree());
    if (code == 0)
        printf("imported %zu nodes\n", import.GetCount());
    return Finish(context, code);
}

int RunSetTree(SKvcfgContext& context)
{
    if (context.arguments.size() != 1)
        return Usage("set-tree takes one text");
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.SetTreeText(context.arguments[0]);
    return Finish(context, code);
}

int RunGetTree(SKvcfgContext& context)
{
    if (!context.arguments.empty())
        return Usage("get-tree takes no arguments");
    std::string text;
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.GetTreeText(text);
    if (code == 0)
        printf("%s\n", text.c_str());
    return Finish(context, code);
}

int RunSetSlot(SKvcfgContext& context)
{
    int slot = 0;
    // Exactly two arguments: the slot number, then the text stored in it.
    if (context.arguments.size() != 2 || !ParseSlot(context.arguments[0], slot))
        return Usage("set-slot takes a slot number 1-10 and a text");
    int code = context.admin.OpenStore(context.dataFolder);
    // The last argument is true only for the Web Access slot, which makes this write also count as
    // a Web Access save.
    if (code == 0)
        code = context.admin.SetSlot(slot, context.arguments[1], slot == KV_WEB_ACCESS_SLOT);
    return Finish(context, code);
}

int RunGetSlot(SKvcfgContext& context)
{
    int slot = 0;
    if (context.arguments.size() != 1 || !ParseSlot(context.arguments[0], slot))
        return Usage("get-slot takes a slot number 1-10");
    std::string text;
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.GetSlot(slot, text);
    if (code == 0)
        fwrite((text + "\n").data(), 1, text.size() + 1, stdout);
    return Finish(context, code);
}

int RunListWebViews(SKvcfgContext& context)
{
    if (!context.arguments.empty())
        return Usage("list-webviews takes no arguments");
    std::vector<SKvWebViewRow> rows;
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.ReadWebViews(rows);
    // On a failed read the loop runs over an empty vector, so no partly read rows are printed.
    // Text fields go through QuoteKvcfgValue; numbers are printed bare.
    for (const SKvWebViewRow& row : code == 0 ? rows : std::vector<SKvWebViewRow>())
    {
        printf("number=%d Enabled=%d ShowInIndex=%d Name=%s AuxText1=%s FolderId=%d "
               "FiltersText=%s ClientRefreshSecs=%d AuxText2=%s\n",
               row.number, row.enabled, row.showInIndex, QuoteKvcfgValue(row.name).c_str(),
               QuoteKvcfgValue(row.auxText1).c_str(), row.folderId,
               QuoteKvcfgValue(row.filtersText).c_str(), row.clientRefreshSecs,
               QuoteKvcfgValue(row.auxText2).c_str());
    }
    return Finish(context, code);
}

// One node in the import format, so that a dump can be imported again.
void FormatNode(const SKvNodeRow& row, std::string& line)
{
    // Id and Kind are copied unquoted, and Name is quoted. They come first with the parent id,
    // then every other field follows under its field name. The loop below skips those three so
    // none of them appears twice.
    line = "Id=" + row.values[KV_NODE_ID] + " Kind=" + row.values[KV_NODE_KIND] +
           " Name=" + QuoteKvcfgValue(row.values[KV_NODE_NAME]) +
           " parent=" + std::to_string(row.parentId);
    for (int field = 0; field < KV_NODE_FIELD_COUNT; ++field)
    {
        if (field == KV_NODE_ID || field == KV_NODE_KIND || field == KV_NODE_NAME)
            continue;
        line += ' ';
        line += GetNodeField(field).name;
        line += '=';
        line += QuoteKvcfgValue(row.values[field]);
    }
    line += '\n';
}

// Streams the nodes: each line is written as its row is read, so that memory stays flat.
int RunDumpNodes(SKvcfgContext& context)
{
    if (!context.arguments.empty())
        return Usage("dump-nodes takes no arguments");
    int code = context.admin.OpenStore(context.dataFolder);
    std::string line;
    if (code == 0)
        code = context.admin.WalkNodes(
            [&line](const SKvNodeRow& row)
            {
                FormatNode(row, line);
                // The lambda returns whether the whole line reached standard output.
                return fwrite(line.data(), 1, line.size(), stdout) == line.size();
            });
    return Finish(context, code);
}

int RunShowMeta(SKvcfgContext& context)
{
    if (!context.arguments.empty())
        return Usage("show-meta takes no arguments");
    SKvMetaRow row;
    int code = context.admin.OpenStore(context.dataFolder);
    if (code == 0)
        code = context.admin.ReadMeta(row);
    if (code == 0)
        printf("ConfigVersion=%s Text2=%s Number=%d Text3=%s\n",
               QuoteKvcfgValue(row.configVersion).c_str(), QuoteKvcfgValue(row.text2).c_str(),
               row.number, QuoteKvcfgValue(row.text3).c_str());
    return Finish(context, code);
}

// The program's connection finds the store through the registry, so these commands work only
// on the data folder that the registry names.
bool IsRegistryDataFolder(const SKvcfgContext& context)
{
    // Both folders get a trailing backslash before MapPath, then lose trailing slashes down to one
    // character. This way "C:\Data" and "C:\Data\" compare equal. An empty registry setting never
    // matches and is reported as "none".
    const std::string named = ReadDataFolderSetting();
    auto mapped = [](const std::string& folder)
    {
        std::string path = MapPath(WithTrailingBackslash(folder));
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    };
    if (!named.empty() && mapped(named) == mapped(context.dataFolder))
        return true;
    fprintf(stderr,
            "kvcfg: the Web Access commands work on the data folder that the registry names "
            "(%s), like the program; %s is another one\n",
            named.empty() ? "none" : named.c_str(), context.dataFolder.c_str());
    return false;
}

int RunExportWebAccess(SKvcfgContext& context)
{
    const std::vector<std::string>& args = context.arguments;
    if (args.size() > 1)
        return Usage("export-webaccess takes at most one file");
    // Returns 2 without the usage text; the message above already gives the reason.
    if (!IsRegistryDataFolder(context))
        return KVCFG_EXIT_USAGE;
    CKvcfgWebAccess webAccess;
    if (webAccess.Load() != 0)
        return KVCFG_EXIT_FAILED;
    const std::string text = webAccess.Export();
    // With no file argument the text goes to standard output, where a failed write gives 1.
    if (args.empty())
        return PrintText(text.c_str());
    // trunc replaces any earlier content. Both the write and the flush must succeed, or the file
    // is reported as not written.
    std::ofstream file(args[0], std::ios::binary | std::ios::trunc);
    if (!(file << text) || !file.flush())
    {
        fprintf(stderr, "kvcfg: cannot write %s\n", args[0].c_str());
        return KVCFG_EXIT_FAILED;
    }
    return 0;
}

int RunApplyWebAccess(SKvcfgContext& context)
{
    const std::vector<std::string>& args = context.arguments;
    // --dry-run is recognised only as the second argument. {} gives a usage error, {f} and
    // {f,--dry-run} run, and {f,x} or three or more arguments give a usage error.
    const bool dryRun = args.size() == 2 && args[1] == "--dry-run";
    if (args.empty() || (args.size() == 2 && !dryRun) || args.size() > 2)
        return Usage("apply-webaccess takes a file and, optionally, --dry-run");
    if (!IsRegistryDataFolder(context))
        return KVCFG_EXIT_USAGE;
    std::ifstream file(args[0], std::ios::binary);
    // The whole file is read before the Web Access is loaded. The stream state catches a file that
    // could not be opened.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file || file.bad())
    {
        fprintf(stderr, "kvcfg: cannot read %s (nothing written)\n", args[0].c_str());
        return KVCFG_EXIT_FAILED;
    }
    CKvcfgWebAccess webAccess;
    if (webAccess.Load() != 0)
        return KVCFG_EXIT_FAILED;
    // Apply's result becomes the exit code unchanged, so it can return codes beyond 1 and 2.
    return webAccess.Apply(args[0], text, dryRun);
}

struct SKvcfgCommand
{
    const char* name;
    int (*run)(SKvcfgContext& context);
};

// main matches the command word against these names exactly, one by one. A new command needs an
// entry here and a line in g_usage.
const SKvcfgCommand g_commands[] = {
    {"create", RunCreate},
    {"migrate", RunMigrate},
    {"import", RunImport},
    {"set-tree", RunSetTree},
    {"get-tree", RunGetTree},
    {"set-slot", RunSetSlot},
    {"get-slot", RunGetSlot},
    {"list-webviews", RunListWebViews},
    {"dump-nodes", RunDumpNodes},
    {"show-meta", RunShowMeta},
    {"export-webaccess", RunExportWebAccess},
    {"apply-webaccess", RunApplyWebAccess},
};
} // namespace

int main(int argc, char** argv)
{
    SKvcfgContext context;
    int next = 1;
    bool folderGiven = false;
    // --data-folder is recognised only as the very first argument; anywhere later it is taken as
    // the command or one of its arguments.
    if (next < argc && strcmp(argv[next], "--data-folder") == 0)
    {
        if (next + 1 >= argc)
            return Usage("--data-folder needs a path");
        context.dataFolder = argv[next + 1];
        folderGiven = true;
        next += 2;
    }
    if (next >= argc)
        return Usage("no command");
    std::string command = argv[next++];
    // Help and the version need neither the registry nor a store.
    if (IsHelpCommand(command))
        return PrintText(g_usage);
    if (command == "--version")
        return PrintText((std::string("kvcfg ") + GetProgramVersion() + "\n").c_str());
    context.arguments.assign(argv + next, argv + argc);
    // The registry is consulted only when no folder was given. An explicit empty path is refused
    // instead of falling back to the registry.
    if (!folderGiven)
        context.dataFolder = ReadDataFolderSetting();
    if (context.dataFolder.empty())
        return Usage(folderGiven ? "the data folder is empty" : NoDataFolderMessage());
    for (const SKvcfgCommand& entry : g_commands)
    {
        if (command == entry.name)
            return CheckOutput(entry.run(context));
    }
    return Usage("unknown command " + command);
}
