// What each of libcurl's failures means to the person who reads it, in Portuguese.
#include "platform/net/connection.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace emissor::platform {
namespace {

struct NetworkFailure {
    CURLcode code;
    std::string_view text;
};

constexpr auto kFailures = std::to_array<NetworkFailure>({
    {CURLE_UNSUPPORTED_PROTOCOL, "O endereço usa um protocolo que não é aceito"},
    {CURLE_FAILED_INIT, "A comunicação não pôde ser iniciada"},
    {CURLE_URL_MALFORMAT, "O endereço do servidor está mal formado"},
    {CURLE_COULDNT_RESOLVE_PROXY, "O nome do servidor proxy não foi encontrado"},
    {CURLE_COULDNT_RESOLVE_HOST,
     "O nome do servidor não foi encontrado (verifique o endereço e a conexão com a internet)"},
    {CURLE_COULDNT_CONNECT, "O servidor recusou a conexão ou não pôde ser alcançado"},
    {CURLE_WEIRD_SERVER_REPLY, "O servidor respondeu de um modo que não é HTTP"},
    {CURLE_REMOTE_ACCESS_DENIED, "O servidor negou o acesso"},
    {CURLE_HTTP2, "Falha no protocolo HTTP/2"},
    {CURLE_PARTIAL_FILE, "A resposta do servidor chegou incompleta: a conexão caiu durante a resposta"},
    {CURLE_HTTP_RETURNED_ERROR, "O servidor respondeu com um erro HTTP"},
    {CURLE_WRITE_ERROR, "A resposta do servidor não pôde ser guardada"},
    {CURLE_UPLOAD_FAILED, "A requisição não pôde ser enviada por inteiro"},
    {CURLE_READ_ERROR, "A requisição não pôde ser lida para o envio"},
    {CURLE_OUT_OF_MEMORY, "Faltou memória para a comunicação"},
    {CURLE_OPERATION_TIMEDOUT, "O tempo de espera esgotou-se sem resposta do servidor"},
    {CURLE_RANGE_ERROR, "O servidor não atendeu ao pedido de parte da resposta"},
    {CURLE_SSL_CONNECT_ERROR, "A conexão segura (TLS) com o servidor falhou"},
    {CURLE_TOO_MANY_REDIRECTS, "O servidor redirecionou vezes demais"},
    {CURLE_GOT_NOTHING, "O servidor fechou a conexão sem responder"},
    {CURLE_SSL_ENGINE_NOTFOUND, "O dispositivo criptográfico não foi encontrado"},
    {CURLE_SSL_ENGINE_SETFAILED, "O dispositivo criptográfico não pôde ser usado"},
    {CURLE_SEND_ERROR, "A conexão caiu durante o envio da requisição"},
    {CURLE_RECV_ERROR, "A conexão caiu durante o recebimento da resposta"},
    {CURLE_SSL_CERTPROBLEM, "O certificado digital do cliente não pôde ser usado"},
    {CURLE_SSL_CIPHER, "O servidor não aceita as cifras de segurança oferecidas"},
    {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor não foi aceito"},
    {CURLE_BAD_CONTENT_ENCODING, "A resposta do servidor veio numa compressão desconhecida"},
    {CURLE_FILESIZE_EXCEEDED, "A resposta do servidor passa do tamanho admitido"},
    {CURLE_USE_SSL_FAILED, "O servidor não aceitou a conexão segura (TLS)"},
    {CURLE_SEND_FAIL_REWIND, "A requisição não pôde ser enviada de novo"},
    {CURLE_SSL_ENGINE_INITFAILED, "O dispositivo criptográfico não pôde ser iniciado"},
    {CURLE_LOGIN_DENIED, "O servidor recusou o usuário ou a senha"},
    {CURLE_SSL_CACERT_BADFILE, "O arquivo de certificados confiáveis não pôde ser lido"},
    {CURLE_SSL_SHUTDOWN_FAILED, "A conexão segura (TLS) não foi encerrada corretamente"},
    {CURLE_AGAIN, "O servidor não estava pronto; tente de novo"},
    {CURLE_SSL_CRL_BADFILE, "A lista de certificados revogados não pôde ser lida"},
    {CURLE_SSL_ISSUER_ERROR, "O emissor do certificado do servidor não foi aceito"},
    {CURLE_HTTP2_STREAM, "Falha num fluxo do protocolo HTTP/2"},
    {CURLE_HTTP3, "Falha no protocolo HTTP/3"},
    {CURLE_PROXY, "O servidor proxy recusou a conexão"},
    {CURLE_SSL_CLIENTCERT, "O servidor exige um certificado digital do cliente"},
});

} // namespace

std::string NetworkErrorText(int code) {
    const auto* found =
        std::ranges::find_if(kFailures, [code](const NetworkFailure& failure) { return failure.code == code; });
    return found != kFailures.end() ? std::string(found->text)
                                    : std::string("Falha na comunicação com o servidor (código da libcurl)");
}

} // namespace emissor::platform
