// The storage rules, for every kind of document.
#include "platform/files.h"
#include "platform/text.h"
#include "sefaz/nfe/configuration.h"
#include "sefaz/storage/document_store.h"
#include "support/raised.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::sefaz {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Store : public testing::TestWithParam<StoredKind> {
protected:
    std::string Unsigned(int key = 1) const {
        return fmt::format(R"(<{0}><inf Id="ID{1}"/></{0}>)", kind.document, key);
    }

    std::string Signed(std::string_view digest, int key = 1) const {
        return fmt::format(R"(<{0}><inf Id="ID{1}"><nProt>9</nProt></inf><Signature><DigestValue>{2}</DigestValue>)"
                           R"(<SignatureValue>s</SignatureValue></Signature></{0}>)",
                           kind.document, key, digest);
    }

    std::string Answered(const std::string& document, int status, std::string_view more = {}) const {
        return fmt::format("<{0}>{1}<{2}><cStat>{3}</cStat><{4}>135</{4}>{5}</{2}></{0}>", kind.wrapper, document,
                           kind.protocol, status, kind.protocolNumber, more);
    }

    std::vector<std::string> Kept() const {
        std::vector<std::string> texts;
        for (const std::string& name : platform::ListFiles(folder.Path()))
            if (folder.Path(name) != path)
                texts.push_back(platform::ReadFile(folder.Path(name)));
        return texts;
    }

    const StoredKind& kind = GetParam();
    DocumentStore store{kind, Raise<ENFeException>};
    platform::TemporaryFolder folder;
    std::string path = folder.Path("1-doc.xml");
};

TEST_P(Store, WhatMayReplaceWhat) {
    const std::string a = Signed("A");
    const std::string b = Signed("B");
    const std::string proof = Answered(a, 100);
    const std::string damaged = proof.substr(0, a.size() + 3);
    struct Case {
        std::string stored, incoming, result;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {Unsigned(), a, a, {}},
        {a, proof, proof, {}},
        {a, b, b, {a}},
        {a, Unsigned(), Unsigned(), {a}},
        {damaged, b, b, {damaged}},
        {proof, Unsigned(), proof, {}},
        {proof, a, proof, {}},
        {proof, Answered(a, 563), proof, {}},
        {proof, Answered(a, 100, "<digVal>B</digVal>"), proof, {}},
        {proof, Answered(a, 101), Answered(a, 101), {}},
        {proof, b, proof, {b}},
        {proof, Answered(b, 100), proof, {Answered(b, 100)}},
        {Answered(a, 302), b, Answered(a, 302), {b}},
        {Answered(a, 563), Answered(b, 102), Answered(b, 102), {Answered(a, 563)}},
        {Signed("C", 2) + a, proof, Signed("C", 2) + proof, {}},
        {a + Answered(Signed("C", 2), 100), b, b + Answered(Signed("C", 2), 100), {a}},
        {Unsigned(2) + Unsigned(3), a, Unsigned(2) + Unsigned(3), {a}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stored + " <- " + each.incoming);
        for (const std::string& name : platform::ListFiles(folder.Path()))
            platform::RemoveFile(folder.Path(name));
        platform::WriteFileWhole(path, each.stored);

        store.Save(path, each.incoming);

        EXPECT_EQ(platform::ReadFile(path), each.result);
        EXPECT_EQ(Kept(), each.kept);
    }
}

TEST_P(Store, KeepsEachAttemptOnceAndFindsItByItsDigest) {
    for (const char* digest : {"A", "B", "A", "B", "C"})
        EXPECT_TRUE(store.Save(path, Signed(digest)));

    EXPECT_THAT(Kept(), ElementsAre(Signed("A"), Signed("B")));
    EXPECT_EQ(store.FindSigned(folder.Path("1-DOC.xml"), "1", "B"), Signed("B"));
    EXPECT_EQ(store.FindSigned(path, "1", ""), Signed("C"));
    EXPECT_THAT(store.FindSigned(path, "1", "D"), IsEmpty());
    EXPECT_THAT(store.FindSigned(path, "2", "A"), IsEmpty());
}

TEST_P(Store, RefusesWhatIsNotOneDocument) {
    for (const std::string& text :
         {std::string(), Unsigned() + Unsigned(), "<!DOCTYPE a>" + Unsigned(), "<!--" + Unsigned() + "-->"})
        EXPECT_THAT(test::Raised<ENFeException>([&] { store.Save(path, text); }),
                    testing::StartsWith("Erro ao salvar ."));
    EXPECT_THAT(platform::ListFiles(folder.Path()), IsEmpty());
}

TEST_P(Store, AFileInTheOldCodePageIsRewrittenAsWhatItDeclares) {
    platform::WriteFileWhole(path, "<?xml version='1.0' encoding='ISO-8859-1'?>" + Signed("\xE7", 2) + Unsigned());

    store.Save(path, Signed("ã"));

    EXPECT_EQ(platform::ReadFile(path), "<?xml version='1.0' encoding='UTF-8'?>" + Signed("ç", 2) + Signed("ã"));
}

INSTANTIATE_TEST_SUITE_P(, Store,
                         testing::Values(StoredKind{"NFe", "nfeProc", "protNFe"}, kStoredNFeEvent, kStoredVoiding,
                                         kStoredDpec),
                         [](const auto& info) { return info.param.document; });

TEST(NoteStore, OnlyTheNotesOwnKindOfAnswerIsItsProof) {
    const StoredKind kind = kNFeFamily.Kind();
    const DocumentStore store{kind, Raise<ENFeException>};
    const platform::TemporaryFolder folder;
    const std::string path = folder.Path("1-nfe.xml");
    const auto answered = [](int status) {
        return fmt::format(R"(<nfeProc><NFe><infNFe Id="NFe1"/><Signature><DigestValue>A</DigestValue>)"
                           R"(<SignatureValue>s</SignatureValue></Signature></NFe><protNFe><cStat>{}</cStat>)"
                           R"(<nProt>135150000000001</nProt><digVal>A</digVal></protNFe></nfeProc>)",
                           status);
    };
    for (const int status : {100, 150, 110, 301, 302, 101, 151, 155})
        EXPECT_FALSE(SplitDocuments(answered(status), kind).front().proof.empty()) << status;
    for (const int status : {135, 136, 124, 102})
        EXPECT_TRUE(SplitDocuments(answered(status), kind).front().proof.empty()) << status;

    platform::WriteFileWhole(path, answered(100));
    store.Save(path, answered(135));
    EXPECT_EQ(platform::ReadFile(path), answered(100));
}

} // namespace
} // namespace emissor::sefaz
