// The one place the trace key lives; the program and the trace tool both decode it from here.
#include "app/crypt/TraceKey.h"
#include "app/crypt/CCodeEncryptor.h"

const char kTraceKeyEncoded[] = "c`fdhgjilljkjllq_bcgdZ[ngpExWWTJfwEIG4PgL4N";

CString GetTraceKey()
{
    return CCodeEncryptor::DecodeKey(kTraceKeyEncoded);
}
