// The settings tree, and the link with the printer.
#include "sefaz/fixture/nfe_test.h"

namespace emissor::sefaz {
namespace {

using test::Raised;
using testing::HasSubstr;
using testing::Not;

using Settings = test::NFeTest;

TEST(Configuration, SettersKeepTheirRules) {
    TConfiguracoes settings;
    TWebServicesConf& services = settings.WebServices;

    services.SetUF("RS");
    for (const char* wrong : {"sp", "EX", ""})
        EXPECT_EQ(Raised<ENFeException>([&] { services.SetUF(wrong); }), "UF inválida");
    EXPECT_EQ(services.UFCodigo(), 43);

    services.SetTentativas(-1);
    EXPECT_EQ(services.Tentativas(), 5);
    for (const auto& [given, kept] : {std::pair{500u, 1000u}, {0u, 0u}, {1500u, 1500u}}) {
        services.SetIntervaloTentativas(given);
        EXPECT_EQ(services.IntervaloTentativas(), kept);
    }

    settings.Geral.FormatoAlerta = "abc";
    EXPECT_EQ(settings.Geral.GetFormatoAlerta(), GeneralSettings::kDefaultAlertFormat);
}

TEST(Configuration, TheStoredFormRestoresAllButTheSecrets) {
    TConfiguracoes saved;
    saved.Geral.SetFormaEmissao(core::teSVCAN);
    saved.Geral.SetVersaoDF(core::ve310);
    saved.Geral.ValidarDigest = true;
    saved.WebServices.SetUF("MG");
    saved.WebServices.SetTentativas(5);
    saved.Certificados.SetNumeroSerie("0a 1b");
    saved.Arquivos.PathCan = R"(C:\Notas=Canceladas)";
    saved.Geral.Token = saved.WebServices.ProxyPass = saved.Certificados.Senha = "segredo";
    const std::string text = saved.StoredText();

    TConfiguracoes restored;
    restored.Geral.Salvar = true;
    restored.LoadStoredText(text);

    for (const char* absent : {"segredo", "ValidarDigest", "WebServices.Tentativas", "ModeloDF"})
        EXPECT_THAT(text, Not(HasSubstr(absent)));
    EXPECT_EQ(restored.StoredText(), text);
    EXPECT_EQ(restored.Geral.FormaEmissaoCodigo(), 6);
    EXPECT_EQ(restored.Certificados.NumeroSerie(), "0A1B");
    EXPECT_EQ(restored.Arquivos.PathCan, saved.Arquivos.PathCan);
    EXPECT_TRUE(restored.Geral.ValidarDigest);
}

TEST_F(Settings, FoldersFollowTheSwitches) {
    TArquivosConf& files = settings.Arquivos;
    settings.Geral.PathSalvar = "  " + folder.Path("notas") + " ";
    EXPECT_EQ(files.EventFolder(core::teEPEC), folder.Path("notas/"));

    files.PastaMensal = files.AdicionarLiteral = true;
    files.PathCan = folder.Path("x201503/Can");
    EXPECT_EQ(files.CanFolder(), files.PathCan);
    EXPECT_EQ(files.NFeFolder(core::TDateTime::From({2014, 5, 1})), folder.Path("notas/201405/NFe"));

    files.SepararPorCNPJ = files.SepararPorModelo = true;
    settings.Geral.SetModeloDF(core::moNFCe);
    const std::string expected = folder.Path("notas/11222333000181/NFCe/201503/Evento/Cancelamento");
    EXPECT_EQ(files.EventFolder(core::teCancelamento), expected);
    EXPECT_TRUE(platform::FolderExists(expected));
}

TEST_F(Settings, ATextFileGoesToTheMostSpecificFolder) {
    settings.Geral.SaveTextFile("a.xml", "um<-><->\ndois");
    settings.Geral.SaveTextFile("b.xml", "b", Saved("nova/pasta"));
    settings.Geral.SaveTextFile(Saved("c.xml"), "c", Saved("ignorada"));

    EXPECT_THAT(SavedFiles(), testing::ElementsAre(testing::Pair("a.xml", "um\r\ndois\r\n"), testing::Key("c.xml")));
    EXPECT_TRUE(platform::FileExists(Saved("nova/pasta/b.xml")));
    EXPECT_THAT(Raised<ENFeException>([&] { settings.Geral.SaveTextFile("d.xml", "d", rootFile); }),
                testing::StartsWith("Erro ao salvar ."));
}

TEST_F(Settings, ANewNoteStartsFromThem) {
    TDANFEPrinter printer;
    printer.TipoDANFE = core::tiPaisagem;
    component.SetDANFE(&printer);
    UseLayout(core::moNFCe, core::ve310);
    settings.Geral.SetFormaEmissao(core::teOffLine);

    core::TNFe& note = notes.NewItem().NFe;

    EXPECT_EQ(note.Ide.modelo, 65);
    EXPECT_EQ(note.infNFe.VersionText(), "3.10");
    EXPECT_EQ(note.Ide.tpAmb, core::taHomologacao);
    EXPECT_EQ(note.Ide.tpEmis, core::teOffLine);
    EXPECT_EQ(note.Ide.tpImp, core::tiPaisagem);
    EXPECT_EQ(note.Dest.EnderDest.nro, "");
    note.Dest.CNPJCPF = "52998224725";
    EXPECT_THAT(notes.ItemAt(0).GetXmlText(), HasSubstr("<CPF>52998224725</CPF>"));
}

TEST(PrinterLink, BothSidesAlwaysAgree) {
    TNFeComponent desk;
    auto dialog = std::make_unique<TNFeComponent>();
    TDANFEPrinter printer;
    auto spare = std::make_unique<TDANFEPrinter>();

    desk.SetDANFE(&printer);
    printer.SetNFeComponent(dialog.get());
    EXPECT_EQ(desk.DANFE(), nullptr);
    EXPECT_EQ(dialog->DANFE(), &printer);
    dialog.reset();
    EXPECT_EQ(printer.NFeComponent(), nullptr);

    desk.SetDANFE(&printer);
    desk.SetDANFE(spare.get());
    EXPECT_EQ(printer.NFeComponent(), nullptr);
    EXPECT_EQ(Raised<ENFeException>([&] { desk.PrintEventsPDF(); }), "ImprimirPDF");
    spare.reset();
    EXPECT_EQ(Raised<ENFeException>([&] { desk.NotasFiscais.PrintAll(); }), "Componente DANFE não associado.");
}

TEST(PrinterLink, ThePdfFolderIsTakenFromTheComponentOnce) {
    const platform::TemporaryFolder folder;
    TNFeComponent component;
    TDANFEPrinter printer;
    EXPECT_EQ(printer.GetPathPDF(), "");

    component.Configuracoes.Geral.PathSalvar = folder.Path("a");
    component.SetDANFE(&printer);
    EXPECT_EQ(printer.GetPathPDF(), folder.Path("a/"));
    EXPECT_TRUE(platform::FolderExists(folder.Path("a")));
    component.Configuracoes.Geral.PathSalvar = folder.Path("b");
    EXPECT_EQ(printer.GetPathPDF(), folder.Path("a/"));
}

} // namespace
} // namespace emissor::sefaz
