/* Every function of the stand-in clblast.dll and OpenCL.dll: the status of a routine that CLBlast
 * does not implement. */
int stubStatus(void)
{
    return -1024;
}
