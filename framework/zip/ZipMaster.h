// TZipMaster: extracts standard ZIP archives below a folder through the unzip library UNZDLL.DLL.
#pragma once
#include <functional>
#include <memory>
#include "core/Classes.h"

typedef struct UnzArchive UnzArchive;

// Raised when an archive cannot be read or extracted.
class EZipMaster : public Exception {
public:
    using Exception::Exception;
};

enum TExtrOpt { ExtrDirNames, ExtrOverWrite };
using TExtrOpts = Set<TExtrOpt>;
enum TAddOpt { AddDirNames, AddRecurseDirs, AddMove };
using TAddOpts = Set<TAddOpt>;

// Progress of an extraction: a member starts (FileSize its size in KiB, rounded up), a further block of
// 32 KiB of it is written (the last block may be shorter), the batch ends.
enum TProgressType { NewFile, ProgressUpdate, EndOfBatch };
using TProgressEvent = std::function<void(TObject* Sender, TProgressType ProgrType, String Filename, int64_t FileSize)>;
// What the component has to say: an error with its code, or with Verbose and Trace set, what it does.
using TZipMessageEvent = std::function<void(TObject* Sender, int ErrCode, String Message)>;

inline constexpr int ZipBlockSize = 32 * 1024;
inline constexpr const char* UnzDllName = "UNZDLL.DLL";

// The ZIP component: lists a standard ZIP archive and extracts it below a folder.
class TZipMaster : public TComponent {
public:
    explicit TZipMaster(TComponent* owner);
    ~TZipMaster() override;
    TZipMaster(const TZipMaster&) = delete;
    TZipMaster& operator=(const TZipMaster&) = delete;

    // The archive; setting it reads its directory when the unzip library is loaded.
    String ZipFilename() const { return zipFilename_; }
    void SetZipFilename(const String& value);
    String ExtrBaseDir() const { return extrBaseDir_; }
    void SetExtrBaseDir(const String& value) { extrBaseDir_ = value; }
    TExtrOpts ExtrOptions() const { return extrOptions_; }
    void SetExtrOptions(TExtrOpts value) { extrOptions_ = value; }
    // Member names to extract ('*' and '?' match, without regard to case); empty extracts every member.
    TStrings* FSpecArgs() const { return fSpecArgs_.get(); }
    void SetFSpecArgs(TStrings* value) { fSpecArgs_->Assign(value); }
    bool Verbose() const { return verbose_; }
    void SetVerbose(bool value) { verbose_ = value; }
    bool Trace() const { return trace_; }
    void SetTrace(bool value) { trace_ = value; }
    // Settings of adding to an archive, kept for the forms that set them; this component only extracts.
    int32_t AddCompLevel() const { return addCompLevel_; }
    void SetAddCompLevel(int32_t value) { addCompLevel_ = value; }
    TAddOpts AddOptions() const { return addOptions_; }
    void SetAddOptions(TAddOpts value) { addOptions_ = value; }
    TProgressEvent OnProgress() const { return onProgress_; }
    void SetOnProgress(TProgressEvent value) { onProgress_ = std::move(value); }
    TZipMessageEvent OnMessage() const { return onMessage_; }
    void SetOnMessage(TZipMessageEvent value) { onMessage_ = std::move(value); }

    // Loads UNZDLL.DLL through the library search; when it cannot, reports "UNZDLL.DLL not found" (to
    // OnMessage, else in a message box) and answers false.
    bool LoadUnzipLibrary();
    void UnloadUnzipLibrary();
    bool UnzipLibraryLoaded() const { return library_ != nullptr; }

    // Members of the archive's directory, as read when ZipFilename was set.
    int Count() const { return int(names_.size()); }
    const String& MemberName(int index) const { return names_.at(size_t(index)); }
    // Extracts the archive below ExtrBaseDir (created when missing). Without the unzip library it reports
    // that and extracts nothing. An archive with an unsafe member is refused whole before anything is
    // written; each member goes to a temporary file, and only when every member read back with the right
    // CRC are they renamed over their targets, so a failure raises EZipMaster and changes no file.
    void Extract();
    // Members written by the last Extract (members skipped because they existed are not counted).
    int SuccessCnt() const { return successCnt_; }

private:
    struct TLibrary;
    void Report(int code, const String& message);
    void ReadDirectory();
    void CloseArchive();

    String zipFilename_, extrBaseDir_;
    TExtrOpts extrOptions_;
    std::unique_ptr<TStringList> fSpecArgs_;
    bool verbose_ = false, trace_ = false;
    int32_t addCompLevel_ = 9;
    TAddOpts addOptions_;
    TProgressEvent onProgress_;
    TZipMessageEvent onMessage_;
    std::unique_ptr<TLibrary> library_;
    UnzArchive* archive_ = nullptr;  // open from ZipFilename until Extract
    std::vector<String> names_;
    int successCnt_ = 0;
};
